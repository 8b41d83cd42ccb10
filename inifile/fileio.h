#pragma once
// Whole-file reads and safe whole-file replaces for the INI engine.
//
// Reading takes regular files only: a directory, FIFO, device or socket reads
// as a missing file, and the open never blocks.
//
// Writing follows symbolic links to their target and keeps the links. It
// replaces the file atomically when that keeps everything the file carries,
// else rewrites it in place behind a safety copy:
// - Atomic replace: a temporary file ".qv" + 6 random characters + ".tmp" in
//   the same folder gets the bytes, the old file's owner, group, permission
//   bits and every extended attribute (POSIX ACLs included), is flushed and
//   renamed over the file.
// - In-place rewrite, when the file has other hard links, when the owner,
//   group or an attribute cannot be carried over, when the folder takes no new
//   file, or when the rename fails (a sticky folder, a file mounted over):
//   the old contents first go to a safety copy, flushed, then the file is
//   rewritten and flushed, then the copy is removed. The copy is
//   ".qv" + 8 hex digits + ".bak" beside the file, or, when the folder takes
//   no new file, in the user's cache folder ($XDG_CACHE_HOME or ~/.cache, then
//   $TMPDIR or /tmp, each + "/quorvel-UID"). A kill leaves the old file, the new
//   one, or a mixed one with its copy: see FindInterruptedWrite.
//
// Every read-modify-write holds a FileUpdateLock for its whole duration, so
// programs using the engine on one file take turns.
#include <cstdint>
#include <memory_resource>
#include <string>

namespace qvini {

enum class FileState {
    Missing,     // no such file (or an empty name): reads as empty, a write creates it
    Loaded,      // a regular file, read whole
    NotRegular,  // a directory, FIFO, device or socket: reads as empty, a write fails
    Unreadable,  // exists but cannot be read: reads as empty, a write fails (it would lose the file)
};

// Reads the whole file into bytes (cleared first). *reason, when given, gets
// the errno value that made the file Missing, NotRegular or Unreadable (0
// when Loaded). Defined apart from the writing: a reader links without it.
FileState ReadWholeFile(const std::string& fileName, std::pmr::string& bytes, int* reason = nullptr);

// Replaces the file's contents with bytes (see above for how). Returns false,
// leaving the old file whole, when the file cannot be written: an empty name,
// a missing folder, a file without any write permission bit (read-only, also
// for root), a non-regular file, a full disk, a file with an interrupted
// rewrite not yet resolved (EBUSY: see FindInterruptedWrite).
// *reason, when given, gets 0 or the errno value of the failure.
bool ReplaceFileContents(const std::string& fileName, const std::string& bytes, int* reason = nullptr);

// An advisory lock (flock) for a read-modify-write of the file a name leads
// to, held from construction to destruction: another holder of a lock on the
// same file, in this process or another, waits. The lock is taken on the
// file's folder, which a replace leaves in place (the file itself is a new
// one after each replace), so writers of other files in that folder wait too;
// writes are short. Locks of one thread nest: a thread that holds the lock
// takes it again at once. Without a lock to take (a folder that cannot be
// opened, a file system without locks) the holder goes ahead unlocked.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const std::string& fileName);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

private:
    int fd_ = -1;
    std::uint64_t dev_ = 0, ino_ = 0;
};

// What a killed in-place rewrite left of a file.
struct InterruptedWrite {
    enum Kind {
        None,         // nothing left: the file is as its last write left it
        Interrupted,  // the file is neither the old nor the new contents; copy holds the old
    };
    Kind kind = None;
    std::string copy;  // the safety copy's path
    std::uint64_t oldSize = 0;
};
// Looks for a safety copy of the file. A copy whose rewrite went through (or
// never began) is removed. Cheap when there is none: two stat calls.
InterruptedWrite FindInterruptedWrite(const std::string& fileName);
// Puts the old contents back from the safety copy (an in-place rewrite, itself
// safe against a kill), then removes the copy. *reason as for ReplaceFileContents.
bool RestoreInterruptedWrite(const std::string& fileName, int* reason = nullptr);

}  // namespace qvini
