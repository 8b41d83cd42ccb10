#include "inipane/viewer.h"

#include "inifile/arena.h"
#include "inifile/iniview.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Doubles the capacity. Big storage comes faulted in at once (page by page,
// a long section's list costs more in page faults than in reading).
void Grow(std::vector<std::string>& lines)
{
    std::vector<std::string> bigger;
    bigger.reserve(std::max<std::size_t>(64, lines.capacity() * 2));
    qvini::PrepareBigBuffer(bigger.data(), bigger.capacity() * sizeof(std::string));
    std::move(lines.begin(), lines.end(), std::back_inserter(bigger));
    lines.swap(bigger);
}

}  // namespace

// Kept apart from the routines that fill a pane (viewpane.cpp), so that a
// program reading INI files this way needs no list model and no QtCore.
void ReadIniLines(const std::string& fileName,
                  const std::function<void(const std::string& section, std::vector<std::string>& lines)>& onSection)
{
    std::string section;
    std::vector<std::string> lines;
    bool open = false;
    qvini::TextEncoding encoding;
    qvini::ReadIniView(
        fileName, encoding,
        [&](std::string_view name) {
            std::size_t expect = 0;
            if (open) {
                expect = lines.size();
                onSection(section, lines);
            }
            section.assign(name);
            lines.clear();                    // also after the callback took them
            if (expect > lines.capacity()) {  // sections tend to be alike
                lines.reserve(expect);
                qvini::PrepareBigBuffer(lines.data(), lines.capacity() * sizeof(std::string));
            }
            open = true;
        },
        [&](std::string_view ident, std::string_view value) {
            if (lines.size() == lines.capacity()) Grow(lines);
            std::string& line = lines.emplace_back(ident.size() + 1 + value.size(), '=');
            std::memcpy(line.data(), ident.data(), ident.size());
            std::memcpy(line.data() + ident.size() + 1, value.data(), value.size());
        },
        nullptr);
    if (open) onSection(section, lines);
}
