/*
 * Table-driven checks of TStrPharser splitting. Each case sets a separator and a source text, then
 * compares the field list, the error flag and the stored source. Q in the case texts is turned
 * into a double quote first, so quoted fields stay readable in the table. The other tests cover
 * several behaviours: the start state, that each SetSourceString splits again with the separator
 * current at that call, and that the field list and error setters leave the getters showing the
 * split result.
 */
#include <gtest/gtest.h>

#include "inifile/strpharser.h"

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// One table row: separator, source text, the fields expected and the error flag expected. Q stands
// for a double quote in both source and fields.
struct SplitCase {
    std::string sep;
    std::string source;
    Fields fields;
    // In the table, only the empty source sets this. A source made only of separators gives no
    // fields and still no error.
    bool error;
};

// Q stands for the double quote in the source texts, to keep them readable.
std::string Q(std::string s)
{
    // s is taken by value, so the caller's text is untouched, and every Q in it is replaced,
    // wherever it stands.
    for (char& c : s)
        if (c == 'Q') c = '"';
    return s;
}

// Lets gtest name a failing parameter by its separator and its raw source, with Q not yet
// converted.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << "sep '" << c.sep << "' source '" << c.source << "'";
}

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, FieldsAndError)
{
    const SplitCase& c = GetParam();
    TStrPharser p;
    p.SetSepChar(c.sep);
    // The separator is set before the source because the split happens inside SetSourceString.
    p.SetSourceString(Q(c.source));
    Fields expected;
    for (const std::string& f : c.fields) expected.push_back(Q(f));
    EXPECT_EQ(p.FieldList(), expected) << "source: " << Q(c.source);
    EXPECT_EQ(p.Error(), c.error);
    // The source is kept exactly as given, quotes included, even though the fields drop the
    // quotes.
    EXPECT_EQ(p.SourceString(), Q(c.source));
}

// Traced for Qa=bQ=c: the opening quote starts a field, the = inside it stays literal, the closing
// quote ends it, and the next = splits, giving a=b and c. Empty fields are dropped, so a==b gives
// a and b, and = alone gives nothing. A separator that is not exactly one character never splits,
// though quotes are still removed.
INSTANTIATE_TEST_SUITE_P(Separator, SplitTable,
                         testing::Values(
                             // Plain texts with "="
                             SplitCase{"=", "", {}, true}, SplitCase{"=", "a=b", {"a", "b"}, false},
                             SplitCase{"=", "a", {"a"}, false}, SplitCase{"=", "a=b=c", {"a", "b", "c"}, false},
                             SplitCase{"=", "=b", {"b"}, false}, SplitCase{"=", "a=", {"a"}, false},
                             SplitCase{"=", "a==b", {"a", "b"}, false}, SplitCase{"=", "=", {}, false},
                             SplitCase{"=", "==", {}, false}, SplitCase{"=", "a = b", {"a ", " b"}, false},
                             // Quoted fields (Q is the double quote)
                             SplitCase{"=", "Qa=bQ=c", {"a=b", "c"}, false},
                             SplitCase{"=", "a=Qb=cQ", {"a", "b=c"}, false}, SplitCase{"=", "QaQ", {"a"}, false},
                             SplitCase{"=", "Qa", {"a"}, false}, SplitCase{"=", "QaQbQ=c", {"aQb", "c"}, false},
                             SplitCase{"=", "QabQcd", {"abQcd"}, false}, SplitCase{"=", "QQ=c", {"c"}, false},
                             SplitCase{"=", "Q", {}, false}, SplitCase{"=", "aQb=c", {"aQb", "c"}, false},
                             // Other separators never split
                             SplitCase{"==", "a==b", {"a==b"}, false}, SplitCase{"", "a=b", {"a=b"}, false},
                             SplitCase{"", "QabQ", {"ab"}, false}, SplitCase{"", "QaQb", {"aQb"}, false},
                             SplitCase{"", "Q", {}, false}, SplitCase{"==", "QaQ==b", {"aQ==b"}, false},
                             // Another one-character separator
                             SplitCase{";", "a;b=c", {"a", "b=c"}, false}));

TEST(StrPharser, StartsEmptyWithError)
{
    TStrPharser p;
    // A new parser reports an error before anything is split, just as the empty source does.
    EXPECT_TRUE(p.Error());
    EXPECT_TRUE(p.FieldList().empty());
    EXPECT_EQ(p.SourceString(), "");
    EXPECT_EQ(p.SepChar(), "");
    EXPECT_FALSE(p.IncludeSepChar());
    EXPECT_EQ(p.About(), "");
}

TEST(StrPharser, EachSplitStartsAfresh)
{
    TStrPharser p;
    p.SetSepChar("=");
    p.SetSourceString("a=b=c");
    p.SetSourceString("a=b=");
    // The second split replaces the three fields of the first rather than adding to them, and the
    // trailing = yields no empty field.
    EXPECT_EQ(p.FieldList(), (Fields{"a", "b"}));
    // An empty source clears the fields and sets the error flag again.
    p.SetSourceString("");
    EXPECT_TRUE(p.FieldList().empty());
    EXPECT_TRUE(p.Error());
}

TEST(StrPharser, SeparatorTakesEffectAtTheNextSplit)
{
    TStrPharser p;
    p.SetSepChar("=");
    p.SetSourceString("a=b;c");
    p.SetSepChar(";");
    // Changing only the separator does not split again: the fields still come from the split on =.
    EXPECT_EQ(p.FieldList(), (Fields{"a", "b;c"}));
    // Feeding the same source back in splits it again, this time on ;.
    p.SetSourceString(p.SourceString());
    EXPECT_EQ(p.FieldList(), (Fields{"a=b", "c"}));
}

TEST(StrPharser, ReadOnlyAndInertProperties)
{
    TStrPharser p;
    p.SetSepChar("=");
    p.SetSourceString("k=v");
    p.SetFieldList({"x"});
    p.SetError(true);
    // The field list and error flag set from outside are not reported; the getters still show the
    // split of k=v.
    EXPECT_EQ(p.FieldList(), (Fields{"k", "v"}));
    EXPECT_FALSE(p.Error());

    // IncludeSepChar and About are stored and read back, but the split of k=v comes out the same.
    p.SetIncludeSepChar(true);
    p.SetAbout("splits ident lines");
    p.SetSourceString("k=v");
    EXPECT_EQ(p.FieldList(), (Fields{"k", "v"}));
    EXPECT_TRUE(p.IncludeSepChar());
    EXPECT_EQ(p.About(), "splits ident lines");
}

}  // namespace
