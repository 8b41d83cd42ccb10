/*
 * Fills a section list from an INI file and translates between pane positions and refs that
 * survive a reread. A section ref is a caption plus its occurrence among same-named sections, with
 * names compared for the file's encoding. A line ref is an ident plus its occurrence within its
 * section. MarksOf records the expanded sections and the selection as refs. ApplyMarks, run on a
 * refilled pane, finds them again and returns the row it selected, or -1.
 */
#include "inipane/panecontent.h"

#include "controls/core/sectionlist.h"
#include "inifile/arena.h"
#include "inifile/iniview.h"

#include <filesystem>

#include <cstring>
#include <unordered_map>
#include <utility>

using qvbase::TextEncoding;

namespace {

std::string IdentOf(const std::string& line)
{
    // With no "=", the whole line is the ident.
    return line.substr(0, line.find('='));
}

std::string ValueOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// The occurrence of each pane section among the sections of its name, in one pass.
std::vector<int> SectionOccurrences(const TSectionListModel& pane, TextEncoding encoding)
{
    std::unordered_map<std::string, int> seen;
    std::vector<int> occurrence(static_cast<std::size_t>(pane.Count()));
    for (int i = 0; i < pane.Count(); ++i)
        occurrence[static_cast<std::size_t>(i)] = seen[qvbase::FoldName(pane.Section(i).Caption, encoding)]++;
    return occurrence;
}

std::string Key(const std::string& name, int occurrence, TextEncoding encoding)
{
    // The zero byte keeps name and number apart, so "a1" at occurrence 0 and "a" at occurrence 10
    // give different keys.
    return qvbase::FoldName(name, encoding) + '\0' + std::to_string(occurrence);
}

}  // namespace

TIniPaneFile FillIniPane(TSectionListModel& pane, const std::string& fileName)
{
    TIniPaneFile file;
    file.Path = fileName;
    // Shown is set even when the read fails, so the pane still names the file and its state.
    file.Shown = true;
    // A line of the pane costs a string and, past a few characters, its own
    // block: about twice the file's bytes in small blocks for a big file.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(fileName, sizeError);
    // If file_size fails, for example for a missing file, PrepareHeap is skipped and the read goes
    // ahead anyway.
    if (!sizeError) qvini::PrepareHeap(static_cast<std::size_t>(size) * 2);
    std::vector<TListSection> sections;
    std::vector<std::string>* lines = nullptr;
    file.State = qvini::ReadIniView(
        fileName, file.Encoding,
        [&](std::string_view name) {
            // Sections tend to be alike: each starts with room for as many lines as the last.
            const std::size_t expect = lines != nullptr ? lines->size() : 0;
            TListSection& section = sections.emplace_back();
            section.Caption.assign(name);
            section.Lines = slHorizontal;
            lines = &section.SubItems;
            lines->reserve(expect);
        },
        [&](std::string_view ident, std::string_view value) {
            // The line is made at full length filled with '=', then ident and value are copied
            // over either side of the middle '=': ident "k" and value "v" give "k=v".
            std::string& line = lines->emplace_back(ident.size() + 1 + value.size(), '=');
            std::memcpy(line.data(), ident.data(), ident.size());
            std::memcpy(line.data() + ident.size() + 1, value.data(), value.size());
        },
        &file.Error);
    pane.Assign(std::move(sections));
    return file;
}

qvini::IniSectionRef SectionRefAt(const TSectionListModel& pane, int section, TextEncoding encoding)
{
    qvini::IniSectionRef ref;
    ref.section = pane.Section(section).Caption;
    // The occurrence counts the earlier sections with the same name; the first one is 0.
    for (int i = 0; i < section; ++i)
        if (qvini::SameIniName(pane.Section(i).Caption, ref.section, encoding)) ++ref.occurrence;
    return ref;
}

qvini::IniLineRef LineRefAt(const TSectionListModel& pane, int section, int sub, TextEncoding encoding)
{
    qvini::IniLineRef ref;
    ref.in = SectionRefAt(pane, section, encoding);
    const auto& items = pane.Section(section).SubItems;
    // at() throws std::out_of_range for a sub outside the section.
    const std::string& line = items.at(static_cast<std::size_t>(sub));
    ref.ident = IdentOf(line);
    ref.value = ValueOf(line);
    for (int i = 0; i < sub; ++i)
        if (qvini::SameIniName(IdentOf(items[static_cast<std::size_t>(i)]), ref.ident, encoding)) ++ref.occurrence;
    return ref;
}

int FindSection(const TSectionListModel& pane, const qvini::IniSectionRef& ref, TextEncoding encoding)
{
    int seen = 0;
    for (int i = 0; i < pane.Count(); ++i) {
        if (!qvini::SameIniName(pane.Section(i).Caption, ref.section, encoding)) continue;
        // seen++ compares before counting, so occurrence 1 returns the second match.
        if (seen++ == ref.occurrence) return i;
    }
    return -1;
}

int FindLine(const TSectionListModel& pane, int section, const std::string& ident, int occurrence,
             TextEncoding encoding)
{
    if (section < 0) return -1;
    const auto& items = pane.Section(section).SubItems;
    int seen = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!qvini::SameIniName(IdentOf(items[i]), ident, encoding)) continue;
        if (seen++ == occurrence) return static_cast<int>(i);
    }
    return -1;
}

int SelectEntry(TSectionListModel& pane, int section, int sub)
{
    if (sub >= 0) pane.SetState(section, lssExpanded);
    // A line's row is its section's header row plus sub + 1: header at row 5, sub 2 gives row 8.
    // The section is expanded first so that row is a line of that section.
    const int row = pane.SectionRow(section) + (sub >= 0 ? sub + 1 : 0);
    pane.SetItemIndex(row);
    return row;
}

TIniPaneMarks MarksOf(const TSectionListModel& pane, TextEncoding encoding)
{
    TIniPaneMarks marks;
    const std::vector<int> occurrence = SectionOccurrences(pane, encoding);
    for (int i = 0; i < pane.Count(); ++i)
        if (pane.Section(i).State == lssExpanded)
            marks.Expanded.push_back({pane.Section(i).Caption, occurrence[static_cast<std::size_t>(i)]});
    int section = -1;
    int sub = -1;
    // A selection is kept only when the current item index maps to an entry.
    if (pane.RowItem(pane.ItemIndex(), section, sub)) {
        marks.HasSelection = true;
        if (sub >= 0)
            marks.Selected = LineRefAt(pane, section, sub, encoding);
        else
            marks.Selected.in = SectionRefAt(pane, section, encoding);
    }
    return marks;
}

int ApplyMarks(TSectionListModel& pane, const TIniPaneMarks& marks, TextEncoding encoding)
{
    TSectionUpdateGuard update(pane);
    if (!marks.Expanded.empty()) {
        std::unordered_map<std::string, int> index;
        const std::vector<int> occurrence = SectionOccurrences(pane, encoding);
        for (int i = 0; i < pane.Count(); ++i)
            index.emplace(Key(pane.Section(i).Caption, occurrence[static_cast<std::size_t>(i)], encoding), i);
        for (const auto& ref : marks.Expanded) {
            const auto it = index.find(Key(ref.section, ref.occurrence, encoding));
            if (it != index.end()) pane.SetState(it->second, lssExpanded);
        }
    }
    if (!marks.HasSelection) return -1;
    const int section = FindSection(pane, marks.Selected.in, encoding);
    if (section < 0) return -1;
    int sub = -1;
    if (!marks.Selected.ident.empty()) {
        sub = FindLine(pane, section, marks.Selected.ident, marks.Selected.occurrence, encoding);
        // A selected line that is gone from the file selects nothing, not its section header.
        if (sub < 0) return -1;
    }
    return SelectEntry(pane, section, sub);
}
