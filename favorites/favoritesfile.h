#pragma once
#include <string>

// The favorites file of an executable: its path with the extension replaced by
// ".INI". The extension is the part from the last "." on, when no "/" follows
// it; a path without an extension gets ".INI" appended ("/opt/quorvel/quorvel"
// keeps its favorites in "/opt/quorvel/quorvel.INI").
std::string FavoritesFileFor(const std::string& executablePath);
