#include "controls/core/finder.h"

#include "controls/core/sectionlist.h"

#include <algorithm>
#include <cstring>

using qvbase::TextEncoding;

namespace {

bool IsWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool HasHighByte(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Appends s, folded as FoldName folds it when `folded`.
void AppendText(std::string& out, std::string_view s, TextEncoding encoding, bool folded)
{
    if (!folded) {
        out.append(s);
    } else if (!HasHighByte(s)) {
        const std::size_t at = out.size();
        out.resize(at + s.size());
        char* p = out.data() + at;
        for (const char c : s) *p++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
    } else {
        out += qvbase::FoldName(s, encoding);
    }
}

} // namespace

TFindStep StepTo(const std::vector<TFindHit>& matches, std::optional<TFindHit> from, TFindMove move)
{
    TFindStep step;
    if (matches.empty()) return step;
    const int last = static_cast<int>(matches.size()) - 1;
    if (!from) {
        step.Index = move == TFindMove::Previous ? last : 0;
        return step;
    }
    switch (move) {
    case TFindMove::Here:
    case TFindMove::Next: {
        const auto it = move == TFindMove::Here ? std::lower_bound(matches.begin(), matches.end(), *from)
                                                : std::upper_bound(matches.begin(), matches.end(), *from);
        if (it == matches.end()) {
            step.Index = 0;
            step.Wrapped = true;
        } else {
            step.Index = static_cast<int>(it - matches.begin());
        }
        break;
    }
    case TFindMove::Previous: {
        const auto it = std::lower_bound(matches.begin(), matches.end(), *from);
        if (it == matches.begin()) {
            step.Index = last;
            step.Wrapped = true;
        } else {
            step.Index = static_cast<int>(it - matches.begin()) - 1;
        }
        break;
    }
    }
    return step;
}

void TListFinder::Reset()
{
    raw_ = Index();
    folded_ = Index();
    haveLast_ = false;
    last_.clear();
}

void TListFinder::Build(Index& index, const TSectionListModel& list, bool folded) const
{
    index = Index();
    std::size_t entries = 0;
    std::size_t bytes = 0;
    for (int s = 0; s < list.Count(); ++s) {
        const TListSection& section = list.Section(s);
        entries += 1 + section.SubItems.size();
        bytes += section.Caption.size() + 1;
        for (const std::string& item : section.SubItems) bytes += item.size() + 1;
    }
    index.Text.reserve(bytes + bytes / 16);
    index.Start.reserve(entries + 1);
    index.NameEnd.reserve(entries);
    index.ValueStart.reserve(entries);
    index.SectionFirst.reserve(static_cast<std::size_t>(list.Count()));
    std::string& text = index.Text;
    const auto here = [&text] { return static_cast<std::uint32_t>(text.size()); };
    for (int s = 0; s < list.Count(); ++s) {
        const TListSection& section = list.Section(s);
        index.SectionFirst.push_back(static_cast<std::uint32_t>(index.Start.size()));
        index.Start.push_back(here());
        AppendText(text, section.Caption, encoding_, folded);
        index.NameEnd.push_back(here());
        index.ValueStart.push_back(here());
        text += '\n';
        for (const std::string& item : section.SubItems) {
            index.Start.push_back(here());
            if (layout_ == TFindLayout::Favorites) {
                index.NameEnd.push_back(here());
                index.ValueStart.push_back(here());
                AppendText(text, item, encoding_, folded);
            } else {
                const std::size_t eq = item.find('=');
                const std::string_view line(item);
                AppendText(text, line.substr(0, eq), encoding_, folded);
                index.NameEnd.push_back(here());
                if (eq != std::string::npos) {
                    text += '=';
                    index.ValueStart.push_back(here());
                    AppendText(text, line.substr(eq + 1), encoding_, folded);
                } else {
                    index.ValueStart.push_back(here());
                }
            }
            text += '\n';
        }
    }
    index.Start.push_back(here());
    index.Built = true;
}

const TListFinder::Index& TListFinder::IndexFor(const TSectionListModel& list, TextEncoding encoding, bool folded)
{
    if (list_ != &list || version_ != list.TextVersion() || encoding_ != encoding) {
        Reset();
        list_ = &list;
        version_ = list.TextVersion();
        encoding_ = encoding;
    }
    Index& index = folded ? folded_ : raw_;
    if (!index.Built) Build(index, list, folded);
    return index;
}

const std::vector<TFindHit>& TListFinder::FindAll(const TSectionListModel& list, TextEncoding encoding,
                                                  std::string_view text, const TFindOptions& options)
{
    const bool folded = !options.MatchCase;
    const Index& index = IndexFor(list, encoding, folded);
    if (haveLast_ && lastText_ == text && lastOptions_ == options) return last_;
    haveLast_ = true;
    lastText_.assign(text);
    lastOptions_ = options;
    last_.clear();
    const std::string needle = folded ? qvbase::FoldName(text, encoding) : std::string(text);
    if (needle.empty()) return last_;

    const char* const hay = index.Text.data();
    const std::size_t size = index.Text.size();
    const std::size_t n = needle.size();
    const std::size_t entries = index.NameEnd.size();
    const std::size_t sections = index.SectionFirst.size();
    std::size_t e = 0;   // entry of pos
    std::size_t s = 0;   // section of e
    std::size_t pos = 0;
    while (pos + n <= size) {
        const void* found = memmem(hay + pos, size - pos, needle.data(), n);
        if (found == nullptr) break;
        pos = static_cast<std::size_t>(static_cast<const char*>(found) - hay);
        while (index.Start[e + 1] <= pos) ++e;
        if (e >= entries) break;
        std::size_t lo = index.Start[e];
        std::size_t hi = index.Start[e + 1] - 1;
        if (options.Scope == TFindScope::Names) hi = index.NameEnd[e];
        else if (options.Scope == TFindScope::Values) lo = index.ValueStart[e];
        if (pos < lo) {
            pos = lo;
            continue;
        }
        if (pos + n > hi) {
            pos = index.Start[e + 1];
            continue;
        }
        if (options.WholeWords &&
            ((pos > lo && IsWordByte(static_cast<unsigned char>(hay[pos - 1]))) ||
             (pos + n < hi && IsWordByte(static_cast<unsigned char>(hay[pos + n]))))) {
            ++pos;
            continue;
        }
        while (s + 1 < sections && index.SectionFirst[s + 1] <= e) ++s;
        last_.push_back({static_cast<int>(s), static_cast<int>(e - index.SectionFirst[s]) - 1});
        pos = index.Start[e + 1];   // one match per entry
    }
    return last_;
}
