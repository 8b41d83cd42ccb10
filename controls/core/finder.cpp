/*
 * Finds the list entries that contain a text and steps between them. StepTo places a move among
 * sorted matches, while TListFinder searches in slices. Start records the request, then each Work
 * goes through Build (BuildSome and Append fill raw_ or folded_), Tail (Scan from the selected
 * entry to the end into tail_) and Head (Scan from the top to that entry into matches_, then tail_
 * appended). pos_, e_ and s_ carry a Scan from one slice to the next, and Target can answer from
 * tail_ early. Start must come before Work.
 */
#include "controls/core/finder.h"

#include "controls/core/sectionlist.h"

#include <algorithm>
#include <cstring>

using qvbase::TextEncoding;

namespace {

// Bytes from 0x80 up count as word bytes, so each byte of a multi-byte UTF-8 letter or a high
// Windows-1252 byte is part of a word.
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

}  // namespace

// Needs matches sorted as TFindHit compares, Section then Sub, with a caption (-1) before its sub
// items. Example with {(0,1),(2,-1)}: from (2,-1), Here gives 1, and Next runs off the end and
// wraps to 0; Previous from (0,1) hits the start and wraps to 1.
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

TListFinder::Clock TListFinder::Now()
{
    return static_cast<Clock>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void TListFinder::Reset()
{
    raw_ = Index();
    folded_ = Index();
    phase_ = Phase::Done;
    complete_ = false;
    index_ = nullptr;
    tail_.clear();
    matches_.clear();
}

void TListFinder::Append(Index& index, const std::string& text, bool folded) const
{
    index.Start.push_back(static_cast<std::uint32_t>(index.Text.size()));
    const std::size_t at = index.Text.size();
    const std::size_t n = text.size();
    if (!folded) {
        index.Text.append(text);
    } else if (!HasHighByte(text)) {
        index.Text.resize(at + n);
        char* out = index.Text.data() + at;
        const char* in = text.data();
        for (std::size_t i = 0; i < n; ++i) {
            const char c = in[i];
            // c - 'A' as an unsigned byte is below 26 only for 'A'..'Z', and that bool shifted by
            // 5 adds 32: 'G' (0x47) gives 6, so it becomes 0x67 'g'; 'a' gives 32 and stays as it
            // is.
            out[i] = static_cast<char>(c + ((static_cast<unsigned char>(c - 'A') < 26) << 5));
        }
    } else {
        index.Text += qvbase::FoldName(text, encoding_);
    }
    index.Text += '\n';
}

bool TListFinder::BuildSome(Index& index, Clock deadline) const
{
    const TSectionListModel& list = *list_;
    // Runs on the first call for this copy only: reserves one byte per text plus its '\n' with a
    // 1/32 margin, and one Start beyond the entries for the end mark.
    if (index.NextSection == 0 && index.NextSub == 0 && index.Start.empty()) {
        std::size_t entries = 0;
        std::size_t bytes = 0;
        for (int s = 0; s < list.Count(); ++s) {
            const TListSection& section = list.Section(s);
            entries += 1 + section.SubItems.size();
            bytes += section.Caption.size() + 1;
            for (const std::string& item : section.SubItems) bytes += item.size() + 1;
        }
        index.Text.reserve(bytes + bytes / 32);
        index.Start.reserve(entries + 1);
        index.SectionFirst.reserve(static_cast<std::size_t>(list.Count()));
    }
    const bool folded = &index == &folded_;
    int work = 0;
    while (index.NextSection < list.Count()) {
        const TListSection& section = list.Section(index.NextSection);
        // NextSub is 0 only for a section not yet begun, so a resumed build never adds a caption
        // twice.
        if (index.NextSub == 0) {
            index.SectionFirst.push_back(static_cast<std::uint32_t>(index.Start.size()));
            Append(index, section.Caption, folded);
        }
        const std::size_t subs = section.SubItems.size();
        while (index.NextSub < subs) {
            Append(index, section.SubItems[index.NextSub++], folded);
            // The clock is read once per 4096 sub items; a return leaves NextSection and NextSub
            // for the next call.
            if (++work == 4096) {
                work = 0;
                if (Now() > deadline) return false;
            }
        }
        ++index.NextSection;
        index.NextSub = 0;
    }
    index.Start.push_back(static_cast<std::uint32_t>(index.Text.size()));
    index.Built = true;
    return true;
}

void TListFinder::Start(const TSectionListModel& list, TextEncoding encoding, std::string_view text,
                        const TFindOptions& options, std::optional<TFindHit> from)
{
    if (list_ != &list || version_ != list.TextVersion() || encoding_ != encoding) {
        Reset();
        list_ = &list;
        version_ = list.TextVersion();
        encoding_ = encoding;
    }
    from_ = from;
    // A completed search for the same text and options keeps matches_; only from_ changes, and
    // Target applies it.
    if (complete_ && text_ == text && options_ == options) {
        phase_ = Phase::Done;
        return;
    }
    complete_ = false;
    text_.assign(text);
    options_ = options;
    needle_ = options.MatchCase ? std::string(text) : qvbase::FoldName(text, encoding);
    index_ = options.MatchCase ? &raw_ : &folded_;
    tail_.clear();
    matches_.clear();
    phase_ = needle_.empty() ? Phase::Done : Phase::Build;
    complete_ = needle_.empty();
    if (phase_ == Phase::Build && index_->Built) BeginScan();
}

void TListFinder::BeginScan()
{
    // The entry of `from`: its caption, or its sub item.
    fromEntry_ = 0;
    const std::size_t sections = index_->SectionFirst.size();
    if (from_ && from_->Section >= 0 && static_cast<std::size_t>(from_->Section) < sections) {
        // Entry = caption entry + 1 + Sub (a Sub below -1 counts as -1), capped at the next
        // section's caption or the end mark. Example, SectionFirst {0, 3, 7}: from (1, 2) gives 6;
        // from (1, 9) gives 13, capped to 7.
        const std::size_t first = index_->SectionFirst[static_cast<std::size_t>(from_->Section)];
        const std::size_t next = static_cast<std::size_t>(from_->Section) + 1 < sections
                                     ? index_->SectionFirst[static_cast<std::size_t>(from_->Section) + 1]
                                     : index_->Start.size() - 1;
        fromEntry_ = std::min(first + 1 + static_cast<std::size_t>(std::max(from_->Sub, -1)), next);
    } else if (from_ && from_->Section >= 0) {
        // A section past the list starts at the end mark, so Tail finds nothing and Head covers
        // the whole list.
        fromEntry_ = index_->Start.size() - 1;
    }
    pos_ = index_->Start[fromEntry_];
    e_ = fromEntry_;
    s_ = 0;
    if (sections > 0) {
        // Finds the section holding fromEntry_: with {0, 3, 7} and entry 6, upper_bound points at
        // 7, and one back is section 1.
        s_ = static_cast<std::size_t>(
            std::upper_bound(index_->SectionFirst.begin(), index_->SectionFirst.end(), fromEntry_) -
            index_->SectionFirst.begin());
        s_ = s_ > 0 ? s_ - 1 : 0;
    }
    phase_ = Phase::Tail;
}

bool TListFinder::Work(double budget)
{
    const Clock deadline = Now() + static_cast<Clock>(budget * 1e9);
    if (phase_ != Phase::Done && list_->TextVersion() != version_) {
        // The texts changed under the search: it starts over on the new ones.
        const std::string text = text_;
        Start(*list_, encoding_, text, options_, from_);
    }
    if (phase_ == Phase::Build) {
        if (!index_->Built && !BuildSome(*index_, deadline)) return false;
        BeginScan();
    }
    if (phase_ == Phase::Tail) {
        if (!Scan(index_->Text.size(), tail_, deadline)) return false;
        pos_ = 0;
        e_ = 0;
        s_ = 0;
        phase_ = Phase::Head;
    }
    if (phase_ == Phase::Head) {
        if (!Scan(index_->Start[fromEntry_], matches_, deadline)) return false;
        // Head's matches all lie before fromEntry_, so appending tail_ keeps matches_ in list
        // order.
        matches_.insert(matches_.end(), tail_.begin(), tail_.end());
        tail_.clear();
        tail_.shrink_to_fit();
        phase_ = Phase::Done;
        complete_ = true;
    }
    return true;
}

// Before Done, the first tail hit is the first match at or after from_. Without one, the first
// head hit can only be reached by wrapping, which is reported when from_ was given.
std::optional<TFindHit> TListFinder::Target(bool* wrapped) const
{
    if (wrapped != nullptr) *wrapped = false;
    if (phase_ == Phase::Done) {
        const TFindStep step = StepTo(matches_, from_, TFindMove::Here);
        if (step.Index < 0) return std::nullopt;
        if (wrapped != nullptr) *wrapped = step.Wrapped;
        return matches_[static_cast<std::size_t>(step.Index)];
    }
    if (phase_ == Phase::Tail && !tail_.empty()) return tail_.front();
    if (phase_ == Phase::Head && !tail_.empty()) return tail_.front();
    if (phase_ == Phase::Head && !matches_.empty()) {
        if (wrapped != nullptr) *wrapped = from_.has_value();
        return matches_.front();
    }
    return std::nullopt;
}

const std::vector<TFindHit>& TListFinder::FindAll(const TSectionListModel& list, TextEncoding encoding,
                                                  std::string_view text, const TFindOptions& options)
{
    Start(list, encoding, text, options);
    while (!Work(1.0)) {}
    return matches_;
}

bool TListFinder::Scan(std::size_t end, std::vector<TFindHit>& out, Clock deadline)
{
    const Index& index = *index_;
    const char* const hay = index.Text.data();
    const std::string& needle = needle_;
    const std::size_t n = needle.size();
    const std::size_t entries = index.Start.size() - 1;
    const std::size_t sections = index.SectionFirst.size();
    const std::uint32_t* const start = index.Start.data();
    const bool lines = layout_ == TFindLayout::IniLines;
    const TFindOptions& options = options_;
    constexpr std::size_t kWindow = 1 << 18;  // bytes looked through between two looks at the clock
    int work = 0;
    std::size_t pos = pos_;
    std::size_t e = e_;
    std::size_t s = s_;
    bool done = false;
    for (;;) {
        if (++work == 256) {
            work = 0;
            if (Now() > deadline) break;
        }
        if (pos + n > end) {
            done = true;
            break;
        }
        // Windows overlap by n - 1 bytes: with n = 3 the next window starts 2 bytes before this
        // one ends, so a match beginning there is still found.
        const std::size_t window = std::min(end, pos + kWindow + n - 1);
        const void* found = memmem(hay + pos, window - pos, needle.data(), n);
        if (found == nullptr) {
            if (window == end) {
                done = true;
                break;
            }
            pos = window - (n - 1);
            work = 255;  // a whole window: look at the clock
            continue;
        }
        pos = static_cast<std::size_t>(static_cast<const char*>(found) - hay);
        while (start[e + 1] <= pos) ++e;
        if (e >= entries) {
            done = true;
            break;
        }
        while (s + 1 < sections && index.SectionFirst[s + 1] <= e) ++s;
        const bool caption = index.SectionFirst[s] == e;
        std::size_t lo = start[e];
        // hi is the entry's '\n', so a match must lie in [lo, hi) and cannot run into the next
        // entry.
        std::size_t hi = start[e + 1] - 1;
        if (options.Scope != TFindScope::Both) {
            // Captions are all name; a favorites path is all value; an ident
            // line's name ends at its first "=".
            std::size_t nameEnd = hi;
            std::size_t valueStart = hi;
            // Favorites sub item: empty name, all value. Caption: all name, empty value. Ident
            // line without '=': all name.
            if (!caption && !lines) {
                nameEnd = valueStart = lo;
            } else if (!caption) {
                const void* eq = std::memchr(hay + lo, '=', hi - lo);
                if (eq != nullptr) {
                    nameEnd = static_cast<std::size_t>(static_cast<const char*>(eq) - hay);
                    valueStart = nameEnd + 1;
                }
            }
            if (options.Scope == TFindScope::Names)
                hi = nameEnd;
            else
                lo = valueStart;
        }
        // In Values scope, a match in the name part moves the search to the value start.
        if (pos < lo) {
            pos = lo;
            continue;
        }
        if (pos + n > hi) {
            pos = start[e + 1];
            continue;
        }
        // Neighbours are looked at only inside the scoped range, so its edges count as boundaries;
        // ++pos tries a later occurrence in the same entry.
        if (options.WholeWords && ((pos > lo && IsWordByte(static_cast<unsigned char>(hay[pos - 1]))) ||
                                   (pos + n < hi && IsWordByte(static_cast<unsigned char>(hay[pos + n]))))) {
            ++pos;
            continue;
        }
        // Sub is the offset from the caption minus one: SectionFirst[s] = 3 and e = 5 give Sub 1,
        // and the caption gives -1.
        out.push_back({static_cast<int>(s), static_cast<int>(e - index.SectionFirst[s]) - 1});
        pos = start[e + 1];  // one match per entry
    }
    pos_ = pos;
    e_ = e;
    s_ = s;
    return done;
}
