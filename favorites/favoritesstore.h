#pragma once
// The favorites file: the favorites list kept in an INI file.
//
//   [SECTIONS]  COUNT=n
//   [SECTIONk]  CAPTION=name, SUBITEMCOUNT=m, SUBITEM1..SUBITEMm=path
//
// Positions are 1-based in the file. A name without a slash is taken in the
// current directory ("./" is put in front of it).
#include "controls/core/sectionlist.h"

#include <string>
#include <vector>

// Reads the favorites file through one INI file series. A missing file gives
// no sections. A count above 1,000,000 is damage, not a list: it raises
// "List index out of bounds (%d)".
std::vector<TListSection> ReadFavoritesFile(const std::string& fileName);

// Replaces the list with what the file holds; on an error the list stays as it was.
void LoadSectionsFromIni(TSectionListModel& list, const std::string& fileName);

// Writes the whole list as one series and one atomic replace: a failed save
// raises "Unable to write to %s" and leaves the old file whole.
void SaveSectionsToIni(const TSectionListModel& list, const std::string& fileName);
