#pragma once
// The favorites file: the favorites list kept in an INI file.
//
//   [SECTIONS]  COUNT=n
//   [SECTIONk]  CAPTION=name, SUBITEMCOUNT=m, SUBITEM1..SUBITEMm=path
//
// Positions are 1-based in the file. A name without a slash is taken in the
// current directory ("./" is put in front of it).
#include "controls/core/sectionlist.h"

#include <cstdint>
#include <string>
#include <vector>

// What a load gives: the list, what had to change on the way, and whether it
// holds every entry the file names.
struct TFavoritesLoad {
    std::vector<TListSection> Sections;
    // One line per entry that was changed or left out, naming it.
    std::vector<std::string> Notes;
    // False when the counts named entries that were not read: saving this
    // list would drop them from the file.
    bool Whole = true;
};

// Reads the favorites file through one INI file series. A missing file gives
// no sections. The list never holds what a save could not write back: a zero
// byte is dropped from a caption or path, a line break becomes a blank (each
// with a note). A count no larger than the file's number of lines is taken as
// it is (missing entries read as empty); a larger one only up to the last
// SECTIONk / SUBITEMk the file holds. The whole list stops at 1,000,000
// entries or one entry per byte of the file, whichever is less. A count cut
// short gives a note and a load that is not whole.
TFavoritesLoad ReadFavorites(const std::string& fileName);

// Replaces the list with what the file holds and returns the notes.
std::vector<std::string> LoadSectionsFromIni(TSectionListModel& list, const std::string& fileName);

// Writes the whole list as one series and one atomic replace: a failed save
// raises "Unable to write to %s" and leaves the old file whole.
void SaveSectionsToIni(const TSectionListModel& list, const std::string& fileName);

// The file as it is on disk (identity, size, time of last write), to see
// whether another program wrote it since: equal stamps mean the file was not
// replaced or rewritten. Anything but a regular file stamps as missing.
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifySec = 0, ModifyNsec = 0;
    bool operator==(const TFileStamp&) const = default;
};
TFileStamp FavoritesStamp(const std::string& fileName);

// Text that a favorites entry can hold: no line break, no zero byte.
bool FitsOneLine(const std::string& text);
