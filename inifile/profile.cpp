#include "inifile/profile.h"

#include "inifile/inidocument.h"

// Each call reads the file as it is on disk now; a write is on disk (or has
// failed, leaving the old file whole) when the call returns. A write holds the
// file's update lock from its read to its replace.

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer,
                                       std::uint32_t size, const char* file)
{
    if (buffer == nullptr || size == 0) return 0;
    qvini::IniDocument doc;
    doc.Load(file != nullptr ? file : "");
    return doc.GetString(section, key, def, buffer, size);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file)
{
    // All three null asks to flush a cache; there is none.
    if (section == nullptr && key == nullptr && value == nullptr) return true;
    const std::string fileName = file != nullptr ? file : "";
    const qvini::FileUpdateLock lock(fileName);
    qvini::IniDocument doc;
    doc.Load(fileName);
    switch (doc.PutString(section, key, value)) {
    case qvini::IniDocument::Edit::Refused:
        return false;
    case qvini::IniDocument::Edit::None:
        // Nothing to delete. A file that exists but cannot be read might hold
        // it, so that is a failure.
        return doc.State() != qvini::FileState::Unreadable;
    case qvini::IniDocument::Edit::Changed:
        break;
    }
    return doc.Save(fileName);
}
