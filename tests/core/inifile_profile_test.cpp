// The profile functions: null arguments, return counts and buffer limits.
#include <gtest/gtest.h>

#include "inifile/profile.h"
#include "tests/kit/testkit.h"

#include <string>
#include <vector>

namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// Each test starts from the same fresh file; dir is declared before file because file's
// initializer uses dir.
class Profile : public testing::Test {
protected:
    void SetUp() override { WriteFile(file, "[alpha]\nx=1\nyy=22\n[beta]\nlong=abcdefghij\n"); }

    // Calls the read into a buffer of the given size, filled with 'Z' first so
    // that what is written shows.
    std::string Get(const char* section, const char* key, const char* def, std::uint32_t size, std::uint32_t* ret)
    {
        // Filling with 'Z' first makes every byte the call did not write visible in the result.
        std::string buffer(size, 'Z');
        *ret = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
        return buffer;
    }

    TempDir dir;
    std::string file = dir / "p.ini";
};

TEST_F(Profile, ListsEndWithTwoZeroBytes)
{
    std::uint32_t n = 0;
    // A null section lists section names, each ended by a zero byte, plus one more zero; 11 counts
    // "alpha\0beta\0" but not the final zero.
    EXPECT_EQ(Get(nullptr, nullptr, nullptr, 16, &n), std::string("alpha\0beta\0\0ZZZZ", 16));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(Get("ALPHA", nullptr, nullptr, 16, &n), std::string("x\0yy\0\0ZZZZZZZZZZ", 16));
    EXPECT_EQ(n, 5u);
    // An unknown section gives an empty list that is still two zero bytes, and a count of 0.
    EXPECT_EQ(Get("gamma", nullptr, nullptr, 4, &n), std::string("\0\0ZZ", 4));
    EXPECT_EQ(n, 0u);
}

TEST_F(Profile, ListCutEndsWithPartOfTheLastName)
{
    struct Case {
        std::uint32_t size;
        std::string buffer;
        std::uint32_t ret;
    };
    // When the list does not fit, the last name is cut so two zero bytes end the buffer and the
    // count is size - 2: size 11 gives "alpha\0bet\0\0" and 9; sizes 2 and 1 give 0.
    const std::vector<Case> cases = {
        {12, std::string("alpha\0beta\0\0", 12), 11},  // fits exactly
        {11, std::string("alpha\0bet\0\0", 11), 9},
        {9, std::string("alpha\0b\0\0", 9), 7},
        {8, std::string("alpha\0\0\0", 8), 6},
        {4, std::string("al\0\0", 4), 2},
        {2, std::string("\0\0", 2), 0},
        {1, std::string("\0", 1), 0},
    };
    for (const Case& c : cases) {
        std::uint32_t n = 99;
        EXPECT_EQ(Get(nullptr, nullptr, nullptr, c.size, &n), c.buffer) << "size " << c.size;
        EXPECT_EQ(n, c.ret) << "size " << c.size;
    }
}

TEST_F(Profile, ValueCutToSizeMinusOne)
{
    std::uint32_t n = 0;
    // A value is cut to size - 1 bytes plus a zero: size 5 keeps "abcd" and returns 4.
    EXPECT_EQ(Get("beta", "long", "", 5, &n), std::string("abcd\0", 5));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(Get("beta", "long", "", 11, &n), std::string("abcdefghij\0", 11));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(Get("beta", "none", "default", 4, &n), std::string("def\0", 4));
    EXPECT_EQ(n, 3u);
    // A null default for a missing key writes one zero byte and returns 0.
    EXPECT_EQ(Get("beta", "none", nullptr, 4, &n), std::string("\0ZZZ", 4));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Get("beta", "none", "dflt  ", 8, &n), std::string("dflt\0ZZZ", 8));  // trailing blanks go
    EXPECT_EQ(n, 4u);
    // A null buffer of size 0 returns 0.
    EXPECT_EQ(GetPrivateProfileStringA("beta", "long", "", nullptr, 0, file.c_str()), 0u);
}

TEST_F(Profile, MissingFileGivesDefaultAndEmptyLists)
{
    char buffer[16];
    // A missing file gives the default and its length, 4; a missing or null file name gives an
    // empty list and 0.
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "dflt", buffer, 16, (dir / "none.ini").c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 16, (dir / "none.ini").c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, 16, nullptr), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(Profile, NullArgumentsOfTheWrite)
{
    // A null value deletes the ident, and deleting an absent ident still returns true.
    EXPECT_TRUE(WritePrivateProfileStringA("beta", "new", "v", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("alpha", "x", nullptr, file.c_str()));       // delete ident
    EXPECT_TRUE(WritePrivateProfileStringA("alpha", "absent", nullptr, file.c_str()));  // nothing to delete
    EXPECT_EQ(ReadFile(file), "[alpha]\nyy=22\n[beta]\nlong=abcdefghij\nnew=v\n");
    // A null ident erases the whole section and the value is ignored; erasing an absent section
    // still succeeds.
    EXPECT_TRUE(WritePrivateProfileStringA("alpha", nullptr, "ignored", file.c_str()));  // erase section
    EXPECT_TRUE(WritePrivateProfileStringA("absent", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(ReadFile(file), "[beta]\nlong=abcdefghij\nnew=v\n");
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));  // flush: nothing to do
    // A null section with an ident, or a null or empty file name, returns false and leaves the
    // file as it was.
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", ""));
    EXPECT_EQ(ReadFile(file), "[beta]\nlong=abcdefghij\nnew=v\n");
}

TEST_F(Profile, DeletingFromAMissingFileCreatesNothing)
{
    // Deletes and erases on a missing file succeed without creating it.
    const std::string none = dir / "none.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("a", "b", nullptr, none.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, none.c_str()));
    EXPECT_FALSE(qvtest::Exists(none));
}

}  // namespace

// A null default reads as empty: nothing is copied from it.
TEST_F(Profile, NullDefaultForAMissingKeyGivesAnEmptyString)
{
    // n starts at 7 so a returned 0 shows the count was set.
    std::uint32_t n = 7;
    EXPECT_EQ(Get("alpha", "missing", nullptr, 4, &n), std::string("\0ZZZ", 4));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Get("nosuch", "x", nullptr, 4, &n), std::string("\0ZZZ", 4));
    EXPECT_EQ(n, 0u);
}
