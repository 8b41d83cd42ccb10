#include "inifile/fileio.h"

#include "inifile/fileio_detail.h"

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

namespace detail {

// The reason of the last failure, never 0.
int Reason(int fallback)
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

}  // namespace detail

namespace {

using namespace detail;

// ---------------------------------------------------------------- temporary files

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

}  // namespace qvini
