#pragma once
// TIniFile: the INI file object. It holds a file name; each operation reads or
// writes the file as it is on disk. A series (BeginSeries ... UpdateFile) reads
// the file once and writes it once, as one atomic replace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def);
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    std::int32_t ReadInteger(const std::string& section, const std::string& ident, std::int32_t def);
    void WriteInteger(const std::string& section, const std::string& ident, std::int32_t value);
    void ReadSections(std::vector<std::string>& list);
    void ReadSection(const std::string& section, std::vector<std::string>& list);
    void DeleteKey(const std::string& section, const std::string& ident);
    void EraseSection(const std::string& section);

    // Start a series: the file is read once, writes are kept in memory until
    // UpdateFile, which replaces the file atomically (or raises the write error
    // and leaves the old file whole). Destroying the object without UpdateFile
    // drops the pending writes. The series holds the file's update lock
    // (qvini::FileUpdateLock) until it ends: other writers wait.
    void BeginSeries();
    void UpdateFile();

private:
    // The profile calls, or the series' document while a series is open.
    std::uint32_t Get(const char* section, const char* key, const char* def, char* buffer, std::uint32_t size);
    bool Put(const char* section, const char* key, const char* value);
    void ReadList(const char* section, std::vector<std::string>& list);
    [[noreturn]] void RaiseWriteError() const;

    std::string fileName_;
    struct Series;
    std::unique_ptr<Series> series_;
};
