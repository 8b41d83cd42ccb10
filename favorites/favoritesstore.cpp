/*
 * Reads and writes the favorites INI file. ReadFavorites first measures the raw bytes (size, line
 * count, highest SECTIONk and SUBITEMm) so the counts the file states can be bounded by what it
 * holds, then reads entries through TIniFile, making each text storable and collecting notes.
 * SaveSectionsToIni writes the list back in the same layout, and FavoritesStamp identifies the
 * file on disk for the change checks in the commands.
 */
#include "favorites/favoritesstore.h"

#include "base/errors.h"
#include "inifile/fileio.h"
#include "inifile/inifile.h"
#include "inifile/iniview.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace {

// The most entries (sections and paths) a load takes.
constexpr std::int64_t kMaxEntries = 1000000;

std::string IniPath(const std::string& fileName)
{
    // "fav.ini" becomes "./fav.ini".
    if (fileName.find('/') == std::string::npos) return "./" + fileName;
    return fileName;
}

// n when text is prefix followed by the decimal number n (no sign, no
// leading zero), ASCII letters in any case; else 0.
std::int64_t Numbered(std::string_view text, std::string_view prefix)
{
    // Requires one to ten digits, so digits below is never empty: "section12" with prefix
    // "SECTION" gives 12, while "SECTION" alone or "SECTION012" gives 0. Only the text is folded
    // to upper case, so the prefix must be given in upper case.
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 10) return 0;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return 0;
    }
    const std::string_view digits = text.substr(prefix.size());
    if (digits.front() == '0') return 0;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

// What the file backs: the highest k with a [SECTIONk], and in the first such
// section the highest m with a SUBITEMm line.
struct Extent {
    std::int64_t lastSection = 0;
    std::map<std::int64_t, std::int64_t> lastSubItem;
    std::uint64_t bytes = 0;
    std::int64_t lines = 0;
};

Extent Measure(const std::string& path)
{
    Extent extent;
    std::pmr::string bytes;
    // A missing or unreadable file leaves everything at zero, which gives ReadFavorites a budget
    // of 0 and no sections.
    if (qvini::ReadWholeFile(path, bytes) != qvini::FileState::Loaded) return extent;
    extent.bytes = bytes.size();
    // Newlines plus one: a file with no newline counts as one line.
    extent.lines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
    std::int64_t current = 0;
    bool first = false;
    std::map<std::int64_t, bool> seen;
    qvini::ScanIniView(
        bytes,
        [&](std::string_view section) {
            current = Numbered(section, "SECTION");
            // Only the first [SECTIONk] for a given k collects SUBITEM lines; later sections with
            // the same number are skipped.
            first = current > 0 && !seen[current];
            if (current > 0) {
                seen[current] = true;
                extent.lastSection = std::max(extent.lastSection, current);
                // A section with no SUBITEM line still gets an entry, 0.
                extent.lastSubItem.try_emplace(current, 0);
            }
        },
        [&](std::string_view ident, std::string_view) {
            if (!first) return;
            const std::int64_t m = Numbered(ident, "SUBITEM");
            auto& last = extent.lastSubItem[current];
            last = std::max(last, m);
        });
    return extent;
}

// The text as an entry can hold it: zero bytes dropped, line breaks made blanks.
std::string Storable(std::string text, const std::string& where, std::vector<std::string>& notes)
{
    if (FitsOneLine(text)) return text;
    const auto zeros = std::count(text.begin(), text.end(), '\0');
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    bool breaks = false;
    for (char& c : text)
        if (c == '\r' || c == '\n') {
            c = ' ';
            breaks = true;
        }
    std::string note = where + ": ";
    // "a\0b\nc" becomes "ab c" with the note "...: a zero byte was dropped, line breaks became
    // blanks."
    if (zeros > 0) note += zeros == 1 ? "a zero byte was dropped" : std::to_string(zeros) + " zero bytes were dropped";
    if (zeros > 0 && breaks) note += ", ";
    if (breaks) note += "line breaks became blanks";
    notes.push_back(note + ".");
    return text;
}

}  // namespace

bool FitsOneLine(const std::string& text)
{
    // The view is given length 3 so the zero byte is among the characters searched for.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

TFavoritesLoad ReadFavorites(const std::string& fileName)
{
    TFavoritesLoad load;
    const std::string path = IniPath(fileName);
    const Extent extent = Measure(path);
    // One entry per byte at most: a 200-byte file yields at most 200 sections and paths together.
    std::int64_t budget = std::min<std::int64_t>(kMaxEntries, static_cast<std::int64_t>(extent.bytes));
    const auto cut = [&](const std::string& what) {
        load.Notes.push_back(what);
        load.Whole = false;
    };

    TIniFile ini(path);
    ini.BeginSeries();
    const std::int64_t count = ini.ReadInteger("SECTIONS", "COUNT", 0);
    // A count the file could hold is taken as it is (missing entries read as
    // empty); a larger one only as far as the file has entries.
    const auto backed = [&](std::int64_t wanted, std::int64_t last) {
        // With 50 lines, COUNT=30 is taken whole even if only 5 sections exist; COUNT=1000 with
        // SECTION7 the highest gives 7.
        return wanted <= extent.lines ? wanted : std::min(wanted, last);
    };
    std::int64_t sections = backed(count, extent.lastSection);
    if (count > sections)
        cut("[SECTIONS] COUNT=" + std::to_string(count) + ": the file holds " +
            (extent.lastSection > 0 ? "sections up to SECTION" + std::to_string(extent.lastSection)
                                    : std::string("no section of the list")) +
            "; the rest were not read.");
    for (std::int64_t n = 1; n <= sections; ++n) {
        // Each section costs one entry of the budget before its paths are counted.
        if (budget-- <= 0) {
            cut("SECTION" + std::to_string(n) + " and after: more entries than the file can hold; they were not read.");
            break;
        }
        const std::string name = "SECTION" + std::to_string(n);
        TListSection section;
        section.Caption = Storable(ini.ReadString(name, "CAPTION", ""), name + " CAPTION", load.Notes);
        const std::int64_t subCount = ini.ReadInteger(name, "SUBITEMCOUNT", 0);
        const auto last = extent.lastSubItem.find(n);
        std::int64_t subItems = backed(subCount, last != extent.lastSubItem.end() ? last->second : 0);
        if (subCount > subItems)
            cut(name + " SUBITEMCOUNT=" + std::to_string(subCount) + ": the file holds " +
                (subItems > 0 ? "paths up to SUBITEM" + std::to_string(subItems) : std::string("no path")) +
                "; the rest were not read.");
        // With a budget of 3 and 10 paths, three are read, a note names SUBITEM4 and after, and no
        // later section is read.
        if (subItems > budget) {
            cut(name + " SUBITEM" + std::to_string(budget + 1) +
                " and after: more entries than the file can hold; they were not read.");
            subItems = budget;
            sections = n;  // nothing after this one either
        }
        budget -= subItems;
        // A negative count reads no paths and reserves nothing.
        section.SubItems.reserve(static_cast<std::size_t>(std::max<std::int64_t>(subItems, 0)));
        for (std::int64_t m = 1; m <= subItems; ++m) {
            const std::string key = "SUBITEM" + std::to_string(m);
            section.SubItems.push_back(Storable(ini.ReadString(name, key, ""), name + " " + key, load.Notes));
        }
        load.Sections.push_back(std::move(section));
    }
    return load;
}

std::vector<std::string> LoadSectionsFromIni(TSectionListModel& list, const std::string& fileName)
{
    TFavoritesLoad load = ReadFavorites(fileName);
    list.Assign(std::move(load.Sections));
    return std::move(load.Notes);
}

void SaveSectionsToIni(const TSectionListModel& list, const std::string& fileName)
{
    TIniFile ini(IniPath(fileName));
    ini.BeginSeries();
    // Sections are written from 1 on, in list order, so a list that was read in the same layout
    // saves back to it.
    ini.WriteInteger("SECTIONS", "COUNT", list.Count());
    for (int n = 1; n <= list.Count(); ++n) {
        const TListSection& section = list.Section(n - 1);
        const std::string name = "SECTION" + std::to_string(n);
        ini.WriteString(name, "CAPTION", section.Caption);
        ini.WriteInteger(name, "SUBITEMCOUNT", static_cast<std::int32_t>(section.SubItems.size()));
        for (std::size_t m = 0; m < section.SubItems.size(); ++m)
            ini.WriteString(name, "SUBITEM" + std::to_string(m + 1), section.SubItems[m]);
    }
    ini.UpdateFile();
}

TFileStamp FavoritesStamp(const std::string& fileName)
{
    TFileStamp stamp;
    struct stat st {};
    // A directory or other non-regular file stamps as missing, so Save does not ask about it.
    if (::stat(IniPath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.Exists = true;
    stamp.Device = st.st_dev;
    stamp.Inode = st.st_ino;
    stamp.Size = static_cast<std::uint64_t>(st.st_size);
    // Nanoseconds tell apart two writes within one second when their sizes are equal.
    stamp.ModifySec = st.st_mtim.tv_sec;
    stamp.ModifyNsec = st.st_mtim.tv_nsec;
    return stamp;
}
