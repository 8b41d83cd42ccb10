#pragma once
// What the file writing code shares between its parts (fileio.cpp: reads of
// folders, replaces and locks; safetycopy.cpp: the safety copy of an in-place
// rewrite). Not for use outside the engine's file code.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace qvini::detail {

// Every file of ours beside a user's file starts with this: temporary files
// and safety copies.
inline constexpr std::string_view kPrefix = ".qv";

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
int Reason(int fallback = EIO);
// Writes all of data at offset, in pieces; false with errno set.
bool PWriteAll(int fd, const char* data, std::size_t size, off_t offset);
std::uint64_t Fnv(std::string_view bytes);
std::string Hex(std::uint64_t v, int digits);
// Follows symbolic links to the file they finally name, which need not exist
// yet (a dangling link gets its target created). Empty on a link loop.
std::string ResolveLinks(std::string path);
std::string FolderOf(const std::string& path);
void SyncFolder(const std::string& folder);

// Safety copies (safetycopy.cpp).
std::string Absolute(const std::string& path);
// Rewrites the file in place, its old contents kept in a safety copy until the
// rewrite is complete; 0 or the errno value of the failure.
int SafeRewrite(const std::string& path, const std::string& bytes);

}  // namespace qvini::detail
