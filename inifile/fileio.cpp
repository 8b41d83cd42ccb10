#include "inifile/fileio.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvini {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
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

bool PWriteAll(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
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

// The reason of the last failure, never 0.
int Reason(int fallback = EIO) { return errno != 0 ? errno : fallback; }

// Rewrites a file in place, for a folder that does not take new files.
// Returns 0 or the reason of the failure.
int RewriteInPlace(const std::string& path, const std::string& bytes)
{
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.ok()) return Reason();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Reason();
    if (!S_ISREG(st.st_mode)) return EINVAL;
    const std::size_t oldSize = static_cast<std::size_t>(st.st_size);
    const std::size_t newSize = bytes.size();

    // Grow first: if the disk is full this fails while every old byte is intact.
    if (newSize > oldSize) {
        if (!PWriteAll(fd.get(), bytes.data() + oldSize, newSize - oldSize, static_cast<off_t>(oldSize))
            || ::fdatasync(fd.get()) != 0) {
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

int Replace(const std::string& fileName, const std::string& bytes);

} // namespace

bool ReplaceFileContents(const std::string& fileName, const std::string& bytes, int* reason)
{
    const int error = Replace(fileName, bytes);
    if (reason != nullptr) *reason = error;
    return error == 0;
}

namespace {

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
    }

    const QString qpath = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFile::encodeName(qpath).toStdString() != path) return EILSEQ;  // a name Qt cannot spell

    QSaveFile file(qpath);
    file.setDirectWriteFallback(false);
    // Unbuffered: a failed write must be seen by QSaveFile itself. A failure
    // met only while flushing its buffer at commit would still rename the cut
    // temporary file over the target.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The folder takes no new file; a writable file can still be rewritten.
        const int reason = Reason(EACCES);
        return exists ? RewriteInPlace(path, bytes) : reason;
    }
    const int fd = file.handle();
    if (exists) {
        // Owner first: a change of owner may clear the set-id bits that fchmod restores.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)::fchown(fd, st.st_uid, st.st_gid);
        (void)::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }
    errno = 0;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.flush()) {
        const int reason = Reason();
        file.cancelWriting();
        (void)file.commit();  // removes the temporary file
        return reason;
    }
    errno = 0;
    return file.commit() ? 0 : Reason();
}

} // namespace

} // namespace qvini
