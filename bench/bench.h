#pragma once
// Modes of quorvel-bench. Each prints its time and peak memory and returns the exit code.
int BenchMakeFile(const char* file);
int BenchMakeShort(const char* file);
int BenchMakeSections(const char* file);
// 20 MB of empty lines.
int BenchMakeBlank(const char* file);
int BenchView(const char* file);
int BenchViewPrint(const char* file);
int BenchSave(const char* file);
int BenchPane(int argc, char** argv, const char* file);
int BenchFind(int argc, char** argv, const char* file, const char* text);

// Peak resident memory of this process in KiB (VmHWM).
long PeakMemoryKiB();
