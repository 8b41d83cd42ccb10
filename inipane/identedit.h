#pragma once
// Edit routines of the INI pane: write, delete and erase in one INI file, each
// on its own INI file object, from an ident line as the pane shows it or as the
// user typed it.
#include <string>

struct TIdentLine {
    std::string Ident;
    std::string Value;
};

// Splits "ident=value". The ident is all before the first "="; the value is
// all after it, so "k=a=b" keeps "a=b". A value that starts with a double
// quote loses it, and a double quote at its end ("k=\"x=y\"" gives x=y).
// A line without an ident (empty, blank or starting with "="), or one that no
// INI file can hold as an ident (starting with ";", "#" or "[", or holding a
// line break), raises "Invalid ident line - %s".
TIdentLine SplitIdentLine(const std::string& line);

void WriteIdentLine(const std::string& fileName, const std::string& section, const std::string& line);
void DeleteIdentLine(const std::string& fileName, const std::string& section, const std::string& line);
void EraseIniSection(const std::string& fileName, const std::string& section);
