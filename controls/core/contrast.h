#pragma once
// Colour contrast as the WCAG 2 defines it: relative luminance of an sRGB
// colour and the contrast ratio of two colours, from 1:1 to 21:1. Text is
// readable at 4.5:1 and above.
namespace qvcontrast {

struct TRgb {
    int r = 0;  // 0 .. 255
    int g = 0;
    int b = 0;
    bool operator==(const TRgb&) const = default;
};

constexpr double kReadableText = 4.5;

// 0 for black, 1 for white.
double RelativeLuminance(TRgb color);
// (lighter + 0.05) / (darker + 0.05), whichever order the colours come in.
double ContrastRatio(TRgb a, TRgb b);
// `text` itself when it reaches `minRatio` on `background`; otherwise black
// or white, whichever contrasts more (at least 4.58:1 on any background).
TRgb ReadableOn(TRgb text, TRgb background, double minRatio = kReadableText);
// The colour `amount` of the way from `from` to `to` (0 .. 1), per channel.
TRgb Mix(TRgb from, TRgb to, double amount);

}  // namespace qvcontrast
