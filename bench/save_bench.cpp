// quorvel-bench save FILE: a favorites save through TIniFile. A program of
// its own, as it needs QtCore for the atomic replace.
#include "bench/bench.h"

#include "base/errors.h"
#include "inifile/inifile.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kSaveSections = 1000;
constexpr int kSavePaths = 10;

using Clock = std::chrono::steady_clock;

}  // namespace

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
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("save: %.1f ms, peak memory %ld KiB, %d writes\n", ms, PeakMemoryKiB(), writes);
    return 0;
}

// One key written through TIniFile into a file of any shape: memory stays a
// small multiple of the file's size.
int BenchEdit(const char* file)
{
    const auto start = Clock::now();
    try {
        TIniFile(file).WriteString("BENCH", "EDITED", "1");
    } catch (const EAppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("edit: %.1f ms, peak memory %ld KiB\n", ms, PeakMemoryKiB());
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--edit") return BenchEdit(argv[2]);
    if (argc != 2) {
        std::fputs("usage: quorvel-bench-save [--edit] FILE\n", stderr);
        return 2;
    }
    return BenchSave(argv[1]);
}
