// Engine modes that only read: they link without QtCore, so that the process
// starts as lean as the engine. The save mode is a program of its own
// (save_bench.cpp).
#include "base/textcodec.h"
#include "bench/bench.h"
#include "inifile/iniview.h"
#include "inipane/viewer.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kViewSections = 1000;
constexpr int kViewIdents = 100;
constexpr int kShortSections = 5;
constexpr int kShortLines = 90000;  // per section: 450,000 lines "K001=1"
constexpr int kManySections = 100000;

using Clock = std::chrono::steady_clock;

void Report(const char* mode, Clock::time_point start, const std::string& detail)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s: %.1f ms, peak memory %ld KiB, %s\n", mode, ms, PeakMemoryKiB(), detail.c_str());
}

bool WriteText(const char* file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file);
        return false;
    }
    return true;
}

}  // namespace

// The standard file: 1000 sections of 100 idents, CRLF, about 4 MB.
int BenchMakeFile(const char* file)
{
    const auto start = Clock::now();
    std::string text;
    text.reserve(4200000);
    char line[128];
    for (int s = 1; s <= kViewSections; ++s) {
        std::snprintf(line, sizeof line, "[Section%04d]\r\n", s);
        text += line;
        for (int i = 1; i <= kViewIdents; ++i) {
            std::snprintf(line, sizeof line, "Ident%03d=value %03d of section %04d abcd\r\n", i, i, s);
            text += line;
        }
    }
    if (!WriteText(file, text)) return 1;
    Report("make-file", start, std::to_string(text.size()) + " bytes");
    return 0;
}

// Short lines: 450,000 lines "K001=1" under a few sections, CRLF, about 3.6 MB.
int BenchMakeShort(const char* file)
{
    const auto start = Clock::now();
    std::string text;
    char line[64];
    for (int s = 1; s <= kShortSections; ++s) {
        std::snprintf(line, sizeof line, "[S%d]\r\n", s);
        text += line;
        for (int i = 0; i < kShortLines; ++i) {
            std::snprintf(line, sizeof line, "K%03d=1\r\n", i % 1000);
            text += line;
        }
    }
    if (!WriteText(file, text)) return 1;
    Report("make-short", start, std::to_string(text.size()) + " bytes");
    return 0;
}

// Many sections: 100,000 sections of one ident each, CRLF, about 3.6 MB.
int BenchMakeSections(const char* file)
{
    const auto start = Clock::now();
    std::string text;
    char line[64];
    for (int s = 1; s <= kManySections; ++s) {
        std::snprintf(line, sizeof line, "[Section%06d]\r\nIdent=value %d\r\n", s, s);
        text += line;
    }
    if (!WriteText(file, text)) return 1;
    Report("make-sections", start, std::to_string(text.size()) + " bytes");
    return 0;
}

// What the viewer does, without widgets: every section and its "ident=value"
// lines, as ReadIniLines gives them.
int BenchView(const char* file)
{
    const auto start = Clock::now();
    std::size_t lineCount = 0, bytes = 0;
    {
        ReadIniLines(file, [&](const std::string&, std::vector<std::string>& lines) {
            for (const std::string& line : lines) bytes += line.size();
            lineCount += lines.size();
        });
    }
    Report("view", start, std::to_string(lineCount) + " lines, " + std::to_string(bytes) + " bytes");
    return 0;
}

// What the pane would show, as UTF-8: "[caption]" per section occurrence and
// "  ident=value" per ident line. Written out as it comes, in pieces.
int BenchViewPrint(const char* file)
{
    std::string error;
    qvini::TextEncoding encoding = qvini::TextEncoding::Utf8;
    std::string raw, out;
    const auto flush = [&] {
        if (encoding == qvini::TextEncoding::Windows1252) {
            out.clear();
            qvbase::Windows1252ToUtf8(raw, out);
            std::fwrite(out.data(), 1, out.size(), stdout);
        } else {
            std::fwrite(raw.data(), 1, raw.size(), stdout);
        }
        raw.clear();
    };
    qvini::ReadIniView(
        file, encoding,
        [&](std::string_view section) {
            raw.append("[").append(section).append("]\n");
            if (raw.size() > (1u << 20)) flush();
        },
        [&](std::string_view ident, std::string_view value) {
            raw.append("  ").append(ident).append("=").append(value).append("\n");
            if (raw.size() > (1u << 20)) flush();
        },
        &error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    flush();
    return 0;
}

// Blank lines only: 20 MB of "\n", the shape that costs most per byte when
// every line is kept apart.
int BenchMakeBlank(const char* file)
{
    const auto start = Clock::now();
    const std::string text(20u << 20, '\n');
    if (!WriteText(file, text)) return 1;
    Report("make-blank", start, std::to_string(text.size()) + " bytes");
    return 0;
}
