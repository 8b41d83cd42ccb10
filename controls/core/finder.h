#pragma once
// Finding text in a section list: the entries (section captions and sub
// items) that contain a text, in list order, and the way from the selected
// entry to the next or previous one of them.
//
// The texts are the list's own bytes, in the encoding of the file they come
// from (UTF-8 for UTF-8 and UTF-16 files, Windows-1252 bytes for 8-bit
// files); the text looked for is given in the same encoding.
//
// The finder keeps one flat copy of all the texts (and one folded copy for
// searches that ignore letter case), built at the first search after the
// list's texts changed (TSectionListModel::TextVersion), so that a search is
// one pass over contiguous memory. The last answer is kept too: asking again
// for the same text and options costs nothing.
#include "base/textcodec.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSectionListModel;

// Which part of an entry a search looks at.
enum class TFindScope { Both, Names, Values };

// How an entry splits into a name and a value.
enum class TFindLayout {
    IniLines,   // captions are names; a sub item's name is the part before its first "=", its value the rest
    Favorites,  // captions are names; sub items (paths) are values
};

struct TFindOptions {
    bool MatchCase = false;
    bool WholeWords = false;  // the match has no letter, digit or "_" right before or after it
    TFindScope Scope = TFindScope::Both;

    bool operator==(const TFindOptions&) const = default;
};

// One entry: sub -1 for the section caption.
struct TFindHit {
    int Section = -1;
    int Sub = -1;

    auto operator<=>(const TFindHit&) const = default;
};

enum class TFindMove {
    Here,      // the first match at or after the entry (typing: a match that still matches stays)
    Next,      // the first match after the entry
    Previous,  // the last match before the entry
};

struct TFindStep {
    int Index = -1;        // into the matches; -1: there are none
    bool Wrapped = false;  // went past the end (or the start) and on from the other end
};

// Where a move from `from` (nullopt: nothing selected) lands among ordered
// matches. Without a selection Here and Next land on the first match,
// Previous on the last, without wrapping.
TFindStep StepTo(const std::vector<TFindHit>& matches, std::optional<TFindHit> from, TFindMove move);

// A search works in slices (Work) so that a window can search a list of a
// million lines between two key presses without ever stopping to answer:
// it first copies the texts (only after they changed), then looks from the
// selected entry to the end, so that the entry to select is known early,
// then from the top to the selected entry, which completes the count.
class TListFinder {
public:
    explicit TListFinder(TFindLayout layout)
        : layout_(layout)
    {
    }

    // Begins a search for `text` (empty: nothing matches) from the entry
    // `from` (nullopt: the top). Asking again for the same text and options
    // over unchanged texts is complete at once. The list must not change
    // until the search is complete; start again after a change.
    void Start(const TSectionListModel& list, qvbase::TextEncoding encoding, std::string_view text,
               const TFindOptions& options, std::optional<TFindHit> from = std::nullopt);
    // Goes on for about `budget` seconds; true when the search is complete.
    bool Work(double budget);
    bool Done() const { return phase_ == Phase::Done; }
    // Every match in list order; complete once Done.
    const std::vector<TFindHit>& Matches() const { return matches_; }
    // The first match at or after `from`, or (*wrapped) the first of all
    // when none is after it, as soon as it is known; nullopt until then, and
    // when there is no match.
    std::optional<TFindHit> Target(bool* wrapped = nullptr) const;

    // Start and Work to the end.
    const std::vector<TFindHit>& FindAll(const TSectionListModel& list, qvbase::TextEncoding encoding,
                                         std::string_view text, const TFindOptions& options);

    // Forgets the copies of the texts (they are built again when needed).
    void Reset();

private:
    // The texts one after the other, each ended by '\n'. Entry e spans
    // [Start[e], Start[e + 1] - 1); a section's caption comes first, then its
    // sub items. Where a name ends is found at a match, not kept. Lists of up
    // to 4 GiB of text.
    struct Index {
        bool Built = false;
        std::string Text;
        std::vector<std::uint32_t> Start;         // one more than entries once built: the end
        std::vector<std::uint32_t> SectionFirst;  // entry of each section's caption
        int NextSection = 0;                      // where the building goes on
        std::size_t NextSub = 0;
        std::size_t Reserved = 0;
    };
    enum class Phase { Build, Tail, Head, Done };

    using Clock = std::uint64_t;
    static Clock Now();
    bool BuildSome(Index& index, Clock deadline) const;
    void Append(Index& index, const std::string& text, bool folded) const;
    // Looks for matches from pos_ up to byte `end`, until the deadline.
    bool Scan(std::size_t end, std::vector<TFindHit>& out, Clock deadline);
    void BeginScan();

    TFindLayout layout_;
    const TSectionListModel* list_ = nullptr;
    std::uint64_t version_ = 0;
    qvbase::TextEncoding encoding_ = qvbase::TextEncoding::Utf8;
    Index raw_;
    Index folded_;

    // The search under way, or the last one.
    Phase phase_ = Phase::Done;
    bool complete_ = false;  // matches_ holds the whole answer for text_ and options_
    std::string text_;
    std::string needle_;
    TFindOptions options_;
    std::optional<TFindHit> from_;
    Index* index_ = nullptr;
    std::size_t fromEntry_ = 0;
    std::size_t pos_ = 0;  // scan cursor: byte, entry, section
    std::size_t e_ = 0;
    std::size_t s_ = 0;
    std::vector<TFindHit> tail_;     // from `from` to the end
    std::vector<TFindHit> matches_;  // from the top to `from`, then the tail appended
};
