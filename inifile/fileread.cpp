#include "inifile/fileio.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvini {

namespace {

// Offsets inside the engine are 32-bit; larger files are not taken.
constexpr std::uint64_t kMaxFileSize = 0xF0000000u;

struct ReadFd {
    int fd;
    ~ReadFd()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileState ReadWholeFile(const std::string& fileName, std::pmr::string& bytes, int* reason)
{
    int dummy = 0;
    int& why = reason != nullptr ? *reason : dummy;
    why = 0;
    bytes.clear();
    if (fileName.empty()) {
        why = ENOENT;
        return FileState::Missing;
    }
    // O_NONBLOCK: opening a FIFO without a writer must not wait.
    ReadFd fd{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (fd.fd < 0) {
        why = errno;
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return FileState::Missing;
        case ENXIO:  // a socket
        case EISDIR:
            return FileState::NotRegular;
        default:
            return FileState::Unreadable;
        }
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) {
        why = errno;
        return FileState::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
        return FileState::NotRegular;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        why = EFBIG;
        return FileState::Unreadable;
    }

    // Room for a few edits: a line added to a big file must not double it.
    bytes.reserve(static_cast<std::size_t>(st.st_size) + static_cast<std::size_t>(st.st_size) / 64 + 4096);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    char probe[4096];  // past the expected end: to see EOF without growing the buffer
    for (;;) {
        const bool full = got == bytes.size();
        char* into = full ? probe : bytes.data() + got;
        const std::size_t room = full ? sizeof probe : bytes.size() - got;
        const ssize_t n = ::read(fd.fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = errno;
            bytes.clear();
            return FileState::Unreadable;
        }
        if (n == 0) break;
        if (full) {  // the file grew since fstat
            if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileSize) {
                why = EFBIG;
                bytes.clear();
                return FileState::Unreadable;
            }
            bytes.append(probe, static_cast<std::size_t>(n));
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return FileState::Loaded;
}

}  // namespace qvini
