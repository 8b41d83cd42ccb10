#include "bench/bench.h"
#include "inipane/viewer.h"

#include "base/errors.h"
#include "inifile/inifile.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kViewSections = 1000;
constexpr int kViewIdents = 100;
constexpr int kSaveSections = 1000;
constexpr int kSavePaths = 10;

using Clock = std::chrono::steady_clock;

void Report(const char* mode, Clock::time_point start, const std::string& detail)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s: %.1f ms, peak memory %ld KiB, %s\n", mode, ms, PeakMemoryKiB(), detail.c_str());
}

} // namespace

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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file);
        return 1;
    }
    Report("make-file", start, std::to_string(text.size()) + " bytes");
    return 0;
}

// What the viewer does, without widgets: one series, the section list, the
// ident list of every section, every value, every "ident=value" line.
int BenchView(const char* file)
{
    const auto start = Clock::now();
    std::size_t lineCount = 0, bytes = 0;
    {
        ReadIniLines(file, [&](const std::string&, std::vector<std::string>& lines) {
            for (const std::string& line : lines)
                bytes += line.size();
            lineCount += lines.size();
        });
    }
    Report("view", start, std::to_string(lineCount) + " lines, " + std::to_string(bytes) + " bytes");
    return 0;
}

// A favorites save: COUNT, then per section CAPTION, SUBITEMCOUNT and every
// SUBITEMn, 1 + 2S + I writes through one series and one atomic replace.
int BenchSave(const char* file)
{
    const auto start = Clock::now();
    int writes = 0;
    try {
        TIniFile ini(file);
        ini.BeginSeries();
        ini.WriteInteger("SECTIONS", "COUNT", kSaveSections);
        ++writes;
        char path[160];
        for (int s = 1; s <= kSaveSections; ++s) {
            const std::string section = "SECTION" + std::to_string(s);
            ini.WriteString(section, "CAPTION", "FAVORITES GROUP " + std::to_string(s));
            ini.WriteInteger(section, "SUBITEMCOUNT", kSavePaths);
            writes += 2;
            for (int m = 1; m <= kSavePaths; ++m) {
                std::snprintf(path, sizeof path, "/HOME/USER/PROJECTS/PROJECT%04d/CONFIG/SETTINGS%02d.INI", s, m);
                ini.WriteString(section, "SUBITEM" + std::to_string(m), path);
                ++writes;
            }
        }
        ini.UpdateFile();
    } catch (const EAppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    Report("save", start, std::to_string(writes) + " writes");
    return 0;
}
