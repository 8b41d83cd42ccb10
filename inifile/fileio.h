#pragma once
// Whole-file reads and safe whole-file replaces for the INI engine.
//
// Reading takes regular files only: a directory, FIFO, device or socket reads
// as a missing file, and the open never blocks. Writing replaces the file
// atomically (temporary file in the same folder, flushed, renamed over it),
// keeps its permission bits and owner, follows symbolic links to their target
// and keeps the links.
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
// when Loaded). Defined apart from the writing, which needs QtCore: a reader
// links without it.
FileState ReadWholeFile(const std::string& fileName, std::pmr::string& bytes, int* reason = nullptr);

// Replaces the file's contents with bytes. Returns false, leaving the old
// file whole, when the file cannot be written: an empty name, a missing
// folder, a file without any write permission bit (read-only, also for root),
// a non-regular file, a full disk.
//
// When the folder does not allow a new file but the file itself is writable,
// the file is rewritten in place instead: the part beyond the old end is
// written first (a full disk fails there, before any old byte changed), then
// the rest over the old bytes, then the file is cut to size and flushed. Only
// a kill in the middle of that rewrite can leave a mixed file; there is no
// other way to change a file in a folder that refuses new files.
//
// *reason, when given, gets 0 or the errno value of the failure (EACCES for a
// file without write permission, ENOSPC for a full disk...).
bool ReplaceFileContents(const std::string& fileName, const std::string& bytes, int* reason = nullptr);

} // namespace qvini
