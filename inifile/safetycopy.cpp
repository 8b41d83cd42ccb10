// Safety copies: an in-place rewrite keeps the file's old contents in a copy
// beside it (or in the user's cache folder) until the rewrite is complete, so
// that a kill in the middle can be undone.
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
// ---------------------------------------------------------------- safety copies

constexpr std::string_view kCopyMagic = "QVCOPY1\n";
// Both copy names end with this; FindInterruptedWrite builds the same names, so it looks exactly
// where WriteCopy can write.
constexpr std::string_view kCopySuffix = ".bak";

// Resolves links and dots, so every name for the same file hashes to the same copy name; empty
// when realpath fails.
std::string Absolute(const std::string& path)
{
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return {};
    return buf;
}

// The user's own cache folder for safety copies, made when missing; empty when none.
std::string CacheFolder()
{
    // Bases in order: XDG_CACHE_HOME, HOME/.cache, TMPDIR, /tmp; values that are not absolute
    // paths are skipped.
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
        // lstat, so a link is not accepted; the folder must be a directory owned by this user and
        // writable. In a shared base such as /tmp, a folder someone else made fails, and the next
        // base is tried.
        if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
            ::access(folder.c_str(), W_OK | X_OK) == 0)
            return folder;
    }
    return {};
}

std::string CopyBeside(const std::string& absolute)
{
    // The copy sits in the file's own folder and is named by the shared prefix and a hash of the
    // absolute path.
    return FolderOf(absolute) + "/" + std::string(kPrefix) + Hex(Fnv(absolute), 8) + std::string(kCopySuffix);
}

std::string CopyInCache(const std::string& folder, const std::string& absolute)
{
    return folder + "/" + Hex(Fnv(absolute), 16) + std::string(kCopySuffix);
}

// A copy's header: the file's absolute path, then the size and hash of the contents before and
// after the rewrite; bodyAt is where the old contents start in the copy.
struct CopyHeader {
    std::string path;
    std::uint64_t oldSize = 0, oldHash = 0, newSize = 0, newHash = 0;
    std::size_t bodyAt = 0;
};

std::string HeaderText(const CopyHeader& h)
{
    // ReadCopy takes the path as ending at the first newline, so the header reads back whole only
    // for a path without one.
    return std::string(kCopyMagic) + h.path + "\n" + std::to_string(h.oldSize) + " " + std::to_string(h.oldHash) + " " +
           std::to_string(h.newSize) + " " + std::to_string(h.newHash) + "\n";
}

// Reads a safety copy's header (and, with body, the old contents after it).
bool ReadCopy(const std::string& copy, CopyHeader& h, std::string* body)
{
    // O_NOFOLLOW and O_NONBLOCK mean a link at the copy's name is not followed and a FIFO is not
    // waited on; fstat then requires a regular file owned by this user.
    Fd fd(::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.ok()) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // The header is looked for within the first PATH_MAX + 128 bytes: room for the magic, a full
    // path and the four numbers.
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
    // The copy must be exactly the header plus oldSize bytes; a shorter or longer copy is refused.
    if (static_cast<std::uint64_t>(st.st_size) != h.bodyAt + h.oldSize) return false;
    body->assign(static_cast<std::size_t>(h.oldSize), '\0');
    std::size_t got = 0;
    while (got < body->size()) {
        const ssize_t r = ::pread(fd.get(), body->data() + got, body->size() - got, static_cast<off_t>(h.bodyAt + got));
        if (r < 0 && errno == EINTR) continue;
        // An early end of file (r == 0) fails, like any error other than EINTR.
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    // The old contents count only when their hash matches the header, so a copy torn while being
    // written is not restored.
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
        // O_EXCL: anything already at this name, including a copy left by an earlier interrupted
        // rewrite, makes this place fail instead of being overwritten, and the cache is tried
        // next.
        Fd fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.ok()) return false;
        const bool ok = PWriteAll(fd.get(), header.data(), header.size(), 0) &&
                        PWriteAll(fd.get(), old.data(), old.size(), static_cast<off_t>(header.size())) &&
                        ::fsync(fd.get()) == 0 && fd.close();
        if (!ok) {
            // The partial copy is removed, and errno is kept across unlink so the caller sees the
            // write's reason.
            const int saved = errno;
            (void)::unlink(copy.c_str());
            errno = saved;
            return false;
        }
        // Syncing the folder makes the copy's name, not just its data, durable before the in-place
        // rewrite starts.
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
    // The reason reported is the one from beside the file, not the cache's; a zero errno becomes
    // EACCES.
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
    // Example: old 100 bytes, new 150. Bytes 100 to 149 are appended and synced first; if that
    // fails, the file is cut back to 100 and no old byte has changed. Only after that are bytes 0
    // to 99 overwritten.
    if (newSize > oldSize) {
        if (!PWriteAll(fd.get(), bytes.data() + oldSize, newSize - oldSize, static_cast<off_t>(oldSize)) ||
            ::fdatasync(fd.get()) != 0) {
            const int reason = Reason();
            (void)::ftruncate(fd.get(), static_cast<off_t>(oldSize));
            return reason;
        }
    }
    // From here a failure can leave the file partly rewritten; SafeRewrite then writes the old
    // contents back the same way.
    if (!PWriteAll(fd.get(), bytes.data(), std::min(oldSize, newSize), 0)) return Reason();
    // When shrinking, the cut comes after the overwrite, so until then the file holds the new head
    // and the old tail.
    if (newSize < oldSize && ::ftruncate(fd.get(), static_cast<off_t>(newSize)) != 0) return Reason();
    if (::fsync(fd.get()) != 0) return Reason();
    return fd.close() ? 0 : Reason();
}

// The in-place rewrite behind a safety copy. Returns 0 or the reason.
int SafeRewrite(const std::string& path, const std::string& bytes)
{
    std::pmr::string old;
    int reason = 0;
    // The current contents are needed twice: for the safety copy and to write back after a failed
    // rewrite.
    if (ReadWholeFile(path, old, &reason) != FileState::Loaded) return reason != 0 ? reason : EIO;
    // Unchanged bytes: nothing is written and no copy is made.
    if (std::string_view(old) == bytes) return 0;
    const std::string absolute = Absolute(path);
    if (absolute.empty()) return Reason();
    // errno is cleared so a stale value is not taken for WriteCopy's reason.
    errno = 0;
    const std::string copy = WriteCopy(absolute, old, bytes);
    if (copy.empty()) return Reason(EACCES);
    // If the rewrite fails but the old contents go back, the copy is deleted and the rewrite's
    // reason is returned; only when both fail does the copy stay.
    reason = RewriteInPlace(path, bytes);
    if (reason != 0 && RewriteInPlace(path, old) != 0) return reason;  // the copy stays: see FindInterruptedWrite
    (void)::unlink(copy.c_str());
    return reason;
}

}  // namespace detail

using namespace detail;

// Finds the copy whose recorded path is this file's absolute path and compares the file now with
// both recorded states. Matching either state means the rewrite completed or never touched the
// file, and the leftover copy is deleted. Matching neither means the rewrite stopped midway.
InterruptedWrite FindInterruptedWrite(const std::string& fileName)
{
    InterruptedWrite found;
    std::string path = ResolveLinks(fileName);
    if (path.empty()) return found;
    const std::string absolute = Absolute(path);
    if (absolute.empty()) return found;
    std::vector<std::string> candidates{CopyBeside(absolute)};
    struct stat st {};
    // Unlike CacheFolder, this creates nothing and checks only that each cache copy name exists.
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
        // A copy for another file whose name hashes the same is skipped by the path check.
        if (!ReadCopy(copy, h, nullptr) || h.path != absolute) continue;
        std::pmr::string now;
        if (ReadWholeFile(path, now) != FileState::Loaded) continue;
        const std::uint64_t size = now.size(), hash = Fnv(now);
        // Example: old 100 bytes, new 150. A kill after the tail append leaves 150 bytes matching
        // neither hash, so the file counts as interrupted.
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
    // why aliases *reason or a local, so the body can set it without checking for null.
    int& why = reason != nullptr ? *reason : dummy;
    why = 0;
    // The update lock keeps other writers from rewriting the file between the check and the
    // restore.
    FileUpdateLock lock(fileName);
    const InterruptedWrite found = FindInterruptedWrite(fileName);
    // A file with no copy, or a copy that matched a whole state, needs no restore and counts as
    // success.
    if (found.kind != InterruptedWrite::Interrupted) return true;
    CopyHeader h;
    std::string old;
    if (!ReadCopy(found.copy, h, &old)) {
        why = EIO;
        return false;
    }
    // The old contents are written back without a new safety copy; on failure the copy stays, so a
    // later call can try again.
    why = RewriteInPlace(ResolveLinks(fileName), old);
    if (why != 0) return false;
    (void)::unlink(found.copy.c_str());
    return true;
}

}  // namespace qvini
