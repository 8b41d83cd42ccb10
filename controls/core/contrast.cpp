/*
 * Measures colour contrast. Linear undoes the sRGB curve on one 0..255 channel, RelativeLuminance
 * weights the three channels, and ContrastRatio compares two luminances. ReadableOn falls back to
 * black or white when the text colour is too faint, and Mix blends two colours channel by channel.
 */
#include "controls/core/contrast.h"

#include <algorithm>
#include <cmath>

namespace qvcontrast {

namespace {

double Linear(int channel)
{
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TRgb color)
{
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

double ContrastRatio(TRgb a, TRgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb ReadableOn(TRgb text, TRgb background, double minRatio)
{
    if (ContrastRatio(text, background) >= minRatio) return text;
    const TRgb black{0, 0, 0};
    const TRgb white{255, 255, 255};
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

TRgb Mix(TRgb from, TRgb to, double amount)
{
    const double t = std::clamp(amount, 0.0, 1.0);
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

}  // namespace qvcontrast
