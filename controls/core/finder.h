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
    IniLines,    // captions are names; a sub item's name is the part before its first "=", its value the rest
    Favorites,   // captions are names; sub items (paths) are values
};

struct TFindOptions {
    bool MatchCase = false;
    bool WholeWords = false;   // the match has no letter, digit or "_" right before or after it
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
    Here,       // the first match at or after the entry (typing: a match that still matches stays)
    Next,       // the first match after the entry
    Previous,   // the last match before the entry
};

struct TFindStep {
    int Index = -1;        // into the matches; -1: there are none
    bool Wrapped = false;  // went past the end (or the start) and on from the other end
};

// Where a move from `from` (nullopt: nothing selected) lands among ordered
// matches. Without a selection Here and Next land on the first match,
// Previous on the last, without wrapping.
TFindStep StepTo(const std::vector<TFindHit>& matches, std::optional<TFindHit> from, TFindMove move);

class TListFinder {
public:
    explicit TListFinder(TFindLayout layout) : layout_(layout) {}

    // Every entry of the list holding `text`, in list order. An empty text
    // matches nothing. The reference stays valid until the next call.
    const std::vector<TFindHit>& FindAll(const TSectionListModel& list, qvbase::TextEncoding encoding,
                                         std::string_view text, const TFindOptions& options);

    // Forgets the copies of the texts (they are built again when needed).
    void Reset();

private:
    // The texts one after the other, each ended by '\n'. Entry e spans
    // [Start[e], Start[e + 1] - 1); its name is [Start[e], NameEnd[e]), its
    // value [ValueStart[e], Start[e + 1] - 1).
    struct Index {
        bool Built = false;
        std::string Text;
        std::vector<std::uint32_t> Start;        // one more than entries: the end
        std::vector<std::uint32_t> NameEnd;
        std::vector<std::uint32_t> ValueStart;
        std::vector<std::uint32_t> SectionFirst; // entry of each section's caption
    };

    const Index& IndexFor(const TSectionListModel& list, qvbase::TextEncoding encoding, bool folded);
    void Build(Index& index, const TSectionListModel& list, bool folded) const;

    TFindLayout layout_;
    const TSectionListModel* list_ = nullptr;
    std::uint64_t version_ = 0;
    qvbase::TextEncoding encoding_ = qvbase::TextEncoding::Utf8;
    Index raw_;
    Index folded_;

    bool haveLast_ = false;
    std::string lastText_;
    TFindOptions lastOptions_;
    std::vector<TFindHit> last_;
};
