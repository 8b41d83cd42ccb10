#include "inifile/fileio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qvini {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close went well.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The reason of the last failure, never 0.
int Reason(int fallback = EIO)
{
    return errno != 0 ? errno : fallback;
}

bool PWriteAll(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        // In pieces: a kill lands between them, not after one huge write.
        const ssize_t n = ::pwrite(fd, data, std::min<std::size_t>(size, 1u << 20), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

std::uint64_t Fnv(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

std::string Hex(std::uint64_t v, int digits)
{
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 15];
    return s;
}

// Follows symbolic links to the file they finally name, which need not exist
// yet (a dangling link gets its target created). Empty on a link loop.
std::string ResolveLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos) target.insert(0, path, 0, slash + 1);
        }
        path = std::move(target);
    }
    return {};
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void SyncFolder(const std::string& folder)
{
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) (void)::fsync(fd.get());
}

// ---------------------------------------------------------------- temporary files

constexpr std::string_view kPrefix = ".qv";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandom = 6;
constexpr std::time_t kStaleAfter = 3600;

std::string RandomName()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[kTempRandom];
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw))
        for (std::size_t i = 0; i < sizeof raw; ++i) raw[i] = static_cast<unsigned char>(std::rand());
    std::string name(kPrefix);
    for (const unsigned char c : raw) name.push_back(kChars[c % 36]);
    return name.append(kTempSuffix);
}

bool IsTempName(std::string_view name)
{
    if (name.size() != kPrefix.size() + kTempRandom + kTempSuffix.size()) return false;
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return false;
    for (const char c : name.substr(kPrefix.size(), kTempRandom))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Removes temporary files a killed write left in the folder: only our own
// name pattern, only regular files of this user, only older than an hour.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempName(e->d_name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime > now - kStaleAfter) continue;
        (void)::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// ---------------------------------------------------------------- attributes

// Copies every extended attribute of the file at source onto fd (POSIX ACLs
// are the system.posix_acl_* ones). False when one could not be carried over.
bool CopyAttributes(const std::string& source, int fd)
{
    ssize_t size = ::listxattr(source.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == ENODATA;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(source.c_str(), names.data(), names.size());
    if (size < 0) return false;
    names.resize(static_cast<std::size_t>(size));
    std::string value, present;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        const ssize_t n = ::getxattr(source.c_str(), name.c_str(), nullptr, 0);
        if (n < 0) return false;
        value.assign(static_cast<std::size_t>(n), '\0');
        const ssize_t got = ::getxattr(source.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0) return false;
        value.resize(static_cast<std::size_t>(got));
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) continue;
        // Refused (a security label set by the system): fine when already equal.
        const ssize_t m = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (m != got) return false;
        present.assign(static_cast<std::size_t>(m), '\0');
        if (::fgetxattr(fd, name.c_str(), present.data(), present.size()) != m || present != value) return false;
    }
    return true;
}

// ---------------------------------------------------------------- safety copies

constexpr std::string_view kCopyMagic = "QVCOPY1\n";
constexpr std::string_view kCopySuffix = ".bak";

std::string Absolute(const std::string& path)
{
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return {};
    return buf;
}

// The user's own cache folder for safety copies, made when missing; empty when none.
std::string CacheFolder()
{
    std::vector<std::string> bases;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x != nullptr && x[0] == '/') bases.emplace_back(x);
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') bases.push_back(std::string(h) + "/.cache");
    if (const char* t = std::getenv("TMPDIR"); t != nullptr && t[0] == '/') bases.emplace_back(t);
    bases.emplace_back("/tmp");
    const uid_t uid = ::geteuid();
    for (const std::string& base : bases) {
        const std::string folder = base + "/quorvel-" + std::to_string(uid);
        (void)::mkdir(base.c_str(), 0700);
        (void)::mkdir(folder.c_str(), 0700);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
            ::access(folder.c_str(), W_OK | X_OK) == 0)
            return folder;
    }
    return {};
}

std::string CopyBeside(const std::string& absolute)
{
    return FolderOf(absolute) + "/" + std::string(kPrefix) + Hex(Fnv(absolute), 8) + std::string(kCopySuffix);
}

std::string CopyInCache(const std::string& folder, const std::string& absolute)
{
    return folder + "/" + Hex(Fnv(absolute), 16) + std::string(kCopySuffix);
}

struct CopyHeader {
    std::string path;
    std::uint64_t oldSize = 0, oldHash = 0, newSize = 0, newHash = 0;
    std::size_t bodyAt = 0;
};

std::string HeaderText(const CopyHeader& h)
{
    return std::string(kCopyMagic) + h.path + "\n" + std::to_string(h.oldSize) + " " + std::to_string(h.oldHash) + " " +
           std::to_string(h.newSize) + " " + std::to_string(h.newHash) + "\n";
}

// Reads a safety copy's header (and, with body, the old contents after it).
bool ReadCopy(const std::string& copy, CopyHeader& h, std::string* body)
{
    Fd fd(::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.ok()) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    std::string head(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), PATH_MAX + 128), '\0');
    const ssize_t n = ::pread(fd.get(), head.data(), head.size(), 0);
    if (n < 0) return false;
    head.resize(static_cast<std::size_t>(n));
    if (head.compare(0, kCopyMagic.size(), kCopyMagic) != 0) return false;
    const std::size_t pathEnd = head.find('\n', kCopyMagic.size());
    if (pathEnd == std::string::npos) return false;
    const std::size_t numsEnd = head.find('\n', pathEnd + 1);
    if (numsEnd == std::string::npos) return false;
    h.path = head.substr(kCopyMagic.size(), pathEnd - kCopyMagic.size());
    const std::string nums = head.substr(pathEnd + 1, numsEnd - pathEnd - 1);
    unsigned long long v[4];
    if (std::sscanf(nums.c_str(), "%llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3]) != 4) return false;
    h.oldSize = v[0];
    h.oldHash = v[1];
    h.newSize = v[2];
    h.newHash = v[3];
    h.bodyAt = numsEnd + 1;
    if (body == nullptr) return true;
    if (static_cast<std::uint64_t>(st.st_size) != h.bodyAt + h.oldSize) return false;
    body->assign(static_cast<std::size_t>(h.oldSize), '\0');
    std::size_t got = 0;
    while (got < body->size()) {
        const ssize_t r = ::pread(fd.get(), body->data() + got, body->size() - got, static_cast<off_t>(h.bodyAt + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return body->size() == h.oldSize && Fnv(*body) == h.oldHash;
}

// Writes the safety copy of old, flushed; returns its path or empty (errno set).
std::string WriteCopy(const std::string& absolute, std::string_view old, std::string_view fresh)
{
    CopyHeader h;
    h.path = absolute;
    h.oldSize = old.size();
    h.oldHash = Fnv(old);
    h.newSize = fresh.size();
    h.newHash = Fnv(fresh);
    const std::string header = HeaderText(h);
    const auto tryAt = [&](const std::string& copy) {
        Fd fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.ok()) return false;
        const bool ok = PWriteAll(fd.get(), header.data(), header.size(), 0) &&
                        PWriteAll(fd.get(), old.data(), old.size(), static_cast<off_t>(header.size())) &&
                        ::fsync(fd.get()) == 0 && fd.close();
        if (!ok) {
            const int saved = errno;
            (void)::unlink(copy.c_str());
            errno = saved;
            return false;
        }
        SyncFolder(FolderOf(copy));
        return true;
    };
    std::string copy = CopyBeside(absolute);
    if (tryAt(copy)) return copy;
    const int besideError = errno;
    if (const std::string cache = CacheFolder(); !cache.empty()) {
        copy = CopyInCache(cache, absolute);
        if (tryAt(copy)) return copy;
    }
    errno = besideError != 0 ? besideError : EACCES;
    return {};
}

// Rewrites a file in place. Returns 0 or the reason of the failure; the part
// beyond the old end goes first, so a full disk fails before any old byte changed.
int RewriteInPlace(const std::string& path, std::string_view bytes)
{
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.ok()) return Reason();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Reason();
    if (!S_ISREG(st.st_mode)) return EINVAL;
    const std::size_t oldSize = static_cast<std::size_t>(st.st_size);
    const std::size_t newSize = bytes.size();
    if (newSize > oldSize) {
        if (!PWriteAll(fd.get(), bytes.data() + oldSize, newSize - oldSize, static_cast<off_t>(oldSize)) ||
            ::fdatasync(fd.get()) != 0) {
            const int reason = Reason();
            (void)::ftruncate(fd.get(), static_cast<off_t>(oldSize));
            return reason;
        }
    }
    if (!PWriteAll(fd.get(), bytes.data(), std::min(oldSize, newSize), 0)) return Reason();
    if (newSize < oldSize && ::ftruncate(fd.get(), static_cast<off_t>(newSize)) != 0) return Reason();
    if (::fsync(fd.get()) != 0) return Reason();
    return fd.close() ? 0 : Reason();
}

// The in-place rewrite behind a safety copy. Returns 0 or the reason.
int SafeRewrite(const std::string& path, const std::string& bytes)
{
    std::pmr::string old;
    int reason = 0;
    if (ReadWholeFile(path, old, &reason) != FileState::Loaded) return reason != 0 ? reason : EIO;
    if (std::string_view(old) == bytes) return 0;
    const std::string absolute = Absolute(path);
    if (absolute.empty()) return Reason();
    errno = 0;
    const std::string copy = WriteCopy(absolute, old, bytes);
    if (copy.empty()) return Reason(EACCES);
    reason = RewriteInPlace(path, bytes);
    if (reason != 0 && RewriteInPlace(path, old) != 0) return reason;  // the copy stays: see FindInterruptedWrite
    (void)::unlink(copy.c_str());
    return reason;
}

// ---------------------------------------------------------------- replacing

int Replace(const std::string& fileName, const std::string& bytes)
{
    if (fileName.empty()) return ENOENT;
    const std::string path = ResolveLinks(fileName);
    if (path.empty()) return ELOOP;

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return Reason();
    if (exists) {
        if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        // No write bit at all means read-only, for root too.
        if ((st.st_mode & 0222) == 0) return EACCES;
        if (::access(path.c_str(), W_OK) != 0) return Reason(EACCES);
        if (FindInterruptedWrite(path).kind == InterruptedWrite::Interrupted) return EBUSY;
        // Other names of the file would keep the old contents after a rename.
        if (st.st_nlink > 1) return SafeRewrite(path, bytes);
    }

    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(folder);
    std::string temp;
    Fd fd;
    for (int tries = 0; tries < 16 && !fd.ok(); ++tries) {
        temp = folder + "/" + RandomName();
        fd = Fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666));
        if (!fd.ok() && errno != EEXIST) break;
    }
    if (!fd.ok()) {
        // The folder takes no new file; a writable file can still be rewritten.
        const int reason = Reason(EACCES);
        return exists ? SafeRewrite(path, bytes) : reason;
    }
    const auto drop = [&](int reason) {
        (void)::unlink(temp.c_str());
        return reason;
    };
    errno = 0;
    if (!PWriteAll(fd.get(), bytes.data(), bytes.size(), 0)) return drop(Reason());
    if (exists) {
        // Owner first: a change of owner may clear the set-id bits that fchmod
        // restores. ACLs before the mode: the mode's group bits are the ACL mask.
        bool kept = true;
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) kept = ::fchown(fd.get(), st.st_uid, st.st_gid) == 0;
        struct stat now {};
        kept = kept && ::fstat(fd.get(), &now) == 0 && now.st_uid == st.st_uid && now.st_gid == st.st_gid;
        kept = kept && CopyAttributes(path, fd.get()) && ::fchmod(fd.get(), st.st_mode & 07777) == 0;
        if (!kept) {
            drop(0);
            return SafeRewrite(path, bytes);
        }
    }
    if (::fsync(fd.get()) != 0) return drop(Reason());
    if (!fd.close()) return drop(Reason());
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int reason = drop(Reason());
        return exists ? SafeRewrite(path, bytes) : reason;
    }
    SyncFolder(folder);
    return 0;
}

// ---------------------------------------------------------------- locks

struct HeldLock {
    std::uint64_t dev, ino;
    int fd;
    int depth;
};
thread_local std::vector<HeldLock> tHeld;

}  // namespace

bool ReplaceFileContents(const std::string& fileName, const std::string& bytes, int* reason)
{
    const int error = Replace(fileName, bytes);
    if (reason != nullptr) *reason = error;
    return error == 0;
}

FileUpdateLock::FileUpdateLock(const std::string& fileName)
{
    if (fileName.empty()) return;
    std::string path = ResolveLinks(fileName);
    if (path.empty()) path = fileName;
    // The folder is locked, not the file: a replace puts a new file under the
    // name, while the folder stays the same object.
    Fd fd(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return;
    const std::uint64_t dev = st.st_dev, ino = st.st_ino;
    for (HeldLock& held : tHeld)
        if (held.dev == dev && held.ino == ino) {
            ++held.depth;
            dev_ = dev;
            ino_ = ino;
            fd_ = held.fd;
            return;
        }
    int rc;
    do rc = ::flock(fd.get(), LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return;
    dev_ = dev;
    ino_ = ino;
    fd_ = fd.release();  // kept open: the lock lives with it
    tHeld.push_back(HeldLock{dev, ino, fd_, 1});
}

FileUpdateLock::~FileUpdateLock()
{
    if (fd_ < 0) return;
    for (auto it = tHeld.begin(); it != tHeld.end(); ++it)
        if (it->dev == dev_ && it->ino == ino_) {
            if (--it->depth == 0) {
                ::close(it->fd);
                tHeld.erase(it);
            }
            return;
        }
}

InterruptedWrite FindInterruptedWrite(const std::string& fileName)
{
    InterruptedWrite found;
    std::string path = ResolveLinks(fileName);
    if (path.empty()) return found;
    const std::string absolute = Absolute(path);
    if (absolute.empty()) return found;
    std::vector<std::string> candidates{CopyBeside(absolute)};
    struct stat st {};
    if (::stat(candidates[0].c_str(), &st) != 0) {
        // The cache folder is looked at only when it exists already.
        std::vector<std::string> bases;
        if (const char* x = std::getenv("XDG_CACHE_HOME"); x != nullptr && x[0] == '/') bases.emplace_back(x);
        if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/')
            bases.push_back(std::string(h) + "/.cache");
        if (const char* t = std::getenv("TMPDIR"); t != nullptr && t[0] == '/') bases.emplace_back(t);
        bases.emplace_back("/tmp");
        candidates.clear();
        for (const std::string& base : bases) {
            const std::string copy = CopyInCache(base + "/quorvel-" + std::to_string(::geteuid()), absolute);
            if (::stat(copy.c_str(), &st) == 0) candidates.push_back(copy);
        }
    }
    for (const std::string& copy : candidates) {
        CopyHeader h;
        if (!ReadCopy(copy, h, nullptr) || h.path != absolute) continue;
        std::pmr::string now;
        if (ReadWholeFile(path, now) != FileState::Loaded) continue;
        const std::uint64_t size = now.size(), hash = Fnv(now);
        if ((size == h.newSize && hash == h.newHash) || (size == h.oldSize && hash == h.oldHash)) {
            (void)::unlink(copy.c_str());  // the rewrite went through, or never began
            continue;
        }
        found.kind = InterruptedWrite::Interrupted;
        found.copy = copy;
        found.oldSize = h.oldSize;
        return found;
    }
    return found;
}

bool RestoreInterruptedWrite(const std::string& fileName, int* reason)
{
    int dummy = 0;
    int& why = reason != nullptr ? *reason : dummy;
    why = 0;
    FileUpdateLock lock(fileName);
    const InterruptedWrite found = FindInterruptedWrite(fileName);
    if (found.kind != InterruptedWrite::Interrupted) return true;
    CopyHeader h;
    std::string old;
    if (!ReadCopy(found.copy, h, &old)) {
        why = EIO;
        return false;
    }
    why = RewriteInPlace(ResolveLinks(fileName), old);
    if (why != 0) return false;
    (void)::unlink(found.copy.c_str());
    return true;
}

}  // namespace qvini
