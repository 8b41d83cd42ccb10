/*
 * Checks ContrastRatio against known colour pairs. Checks that ReadableOn keeps text that is
 * already readable and gives black or white in the cases shown. Also checks that every grey
 * background gets text reaching 4.5, and that Mix blends each channel.
 */
#include "controls/core/contrast.h"

#include <gtest/gtest.h>

using namespace qvcontrast;

TEST(Contrast, BlackOnWhiteIsTwentyOne)
{
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    // Swapping the arguments gives the same ratio, so the order of the colours does not matter.
    EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
    // Identical colours give 1, the lowest ratio possible.
    EXPECT_NEAR(ContrastRatio({12, 34, 56}, {12, 34, 56}), 1.0, 1e-9);
}

TEST(Contrast, KnownPairs)
{
    // Silver with black text, white with navy text, #767676 on white.
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {0xC0, 0xC0, 0xC0}), 11.54, 0.01);
    EXPECT_NEAR(ContrastRatio({0, 0, 0x80}, {255, 255, 255}), 16.0, 0.05);
    EXPECT_NEAR(ContrastRatio({0x76, 0x76, 0x76}, {255, 255, 255}), 4.54, 0.01);
}

TEST(Contrast, ReadableOnKeepsReadableText)
{
    EXPECT_EQ(ReadableOn({0, 0, 0x80}, {255, 255, 255}), (TRgb{0, 0, 0x80}));
}

TEST(Contrast, ReadableOnReplacesUnreadableText)
{
    // Light grey on silver: black; light grey on dark grey stays.
    EXPECT_EQ(ReadableOn({0xE0, 0xE0, 0xE0}, {0xC0, 0xC0, 0xC0}), (TRgb{0, 0, 0}));
    EXPECT_EQ(ReadableOn({0xE0, 0xE0, 0xE0}, {0x30, 0x30, 0x30}), (TRgb{0xE0, 0xE0, 0xE0}));
    // Blue links on a dark base: white.
    EXPECT_EQ(ReadableOn({0, 0, 255}, {0x2A, 0x2A, 0x2A}), (TRgb{255, 255, 255}));
}

TEST(Contrast, ReadableOnReachesTheMinimumOnEveryGrey)
{
    for (int v = 0; v < 256; ++v) {
        const TRgb background{v, v, v};
        // The text starts out the same grey as the background, the worst case. Whatever ReadableOn
        // picks must reach 4.5 for all 256 greys.
        EXPECT_GE(ContrastRatio(ReadableOn({v, v, v}, background), background), 4.5) << v;
    }
}

TEST(Contrast, Mix)
{
    // Halfway between 0 and 255 is 127.5, and the expected 128 shows that halves round up.
    EXPECT_EQ(Mix({0, 0, 0}, {255, 255, 255}, 0.5), (TRgb{128, 128, 128}));
    EXPECT_EQ(Mix({10, 20, 30}, {110, 120, 130}, 0.0), (TRgb{10, 20, 30}));
    EXPECT_EQ(Mix({10, 20, 30}, {110, 120, 130}, 1.0), (TRgb{110, 120, 130}));
}
