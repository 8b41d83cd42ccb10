/*
 * Carries TIniFile's reads and writes by one of two paths. Outside a series, each call goes to the
 * profile calls, which read the file and, for a write, replace it on their own. Between
 * BeginSeries and UpdateFile, calls go to one IniDocument that is loaded once under the file's
 * update lock. Get and Put are the only places that choose between the paths. The public methods
 * screen names for zero bytes, which a C string would cut short, and turn a failed Put into
 * EAppError. Put marks the series dirty so that UpdateFile writes only when something changed or
 * the file could not be read.
 */
#include "inifile/inifile.h"

#include "base/errors.h"
#include "inifile/inidocument.h"
#include "inifile/profile.h"

#include <cstring>

namespace {

// Buffer sizes, ending zero included: one value for ReadString, and one list of names, each ended
// by a zero byte, for ReadList.
constexpr std::uint32_t kValueBufferSize = 2048;
constexpr std::uint32_t kListBufferSize = 16384;

// A name or value with a zero byte cannot pass through the profile calls whole.
bool HasZero(const std::string& s)
{
    return s.find('\0') != std::string::npos;
}

}  // namespace

// lock is declared before doc, so it is taken before the document is loaded and released only
// after the document is gone.
struct TIniFile::Series {
    explicit Series(const std::string& fileName)
        : lock(fileName)
    {
    }
    qvini::FileUpdateLock lock;  // held from the read to the write
    qvini::IniDocument doc;
    bool dirty = false;  // UpdateFile has to write
};

TIniFile::TIniFile(std::string fileName)
    : fileName_(std::move(fileName))
{
}

TIniFile::~TIniFile() = default;

void TIniFile::RaiseWriteError() const
{
    throw EAppError("Unable to write to " + fileName_);
}

// Inside a series, reads come from the in-memory document and so see the series' own pending
// writes; outside one, each call reads the file from disk.
std::uint32_t TIniFile::Get(const char* section, const char* key, const char* def, char* buffer, std::uint32_t size)
{
    if (series_) return series_->doc.GetString(section, key, def, buffer, size);
    return GetPrivateProfileStringA(section, key, def, buffer, size, fileName_.c_str());
}

bool TIniFile::Put(const char* section, const char* key, const char* value)
{
    if (!series_) return WritePrivateProfileStringA(section, key, value, fileName_.c_str());
    // Maps the document's edit result the way WritePrivateProfileStringA maps it, except that the
    // write is deferred to UpdateFile.
    switch (series_->doc.PutString(section, key, value)) {
    case qvini::IniDocument::Edit::Refused:
        return false;
    case qvini::IniDocument::Edit::None:
        // As outside a series: a file that cannot be read fails (at UpdateFile).
        if (series_->doc.State() == qvini::FileState::Unreadable) series_->dirty = true;
        return true;
    case qvini::IniDocument::Edit::Changed:
        series_->dirty = true;
        return true;
    }
    return false;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def)
{
    // n is the count Get reports as written, so the result takes exactly that many bytes of the
    // buffer.
    char buffer[kValueBufferSize];
    std::uint32_t n;
    if (HasZero(section) || HasZero(ident))
        n = Get("", "", def.c_str(), buffer, kValueBufferSize);  // no such name: the default
    else
        n = Get(section.c_str(), ident.c_str(), def.c_str(), buffer, kValueBufferSize);
    return std::string(buffer, n);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // Unlike the reads, a zero byte here is an error rather than a miss: writing the cut name
    // would change a different entry.
    if (HasZero(section) || HasZero(ident) || HasZero(value)) RaiseWriteError();
    if (!Put(section.c_str(), ident.c_str(), value.c_str())) RaiseWriteError();
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident, std::int32_t def)
{
    std::string text = ReadString(section, ident, "");
    // A 0x prefix is read as "$", so "0x1F" and "$1F" both give 31; a bare "0x" is not rewritten
    // and fails as decimal, giving def.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.replace(0, 2, "$");

    // Decimal with an optional sign, or hexadecimal after "$" (sign allowed
    // before it); hexadecimal takes 32 bits and wraps like the platform's.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // Empty text, a lone sign or a lone "$" gives def.
    if (i == text.size()) return def;
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return def;
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // The bound is checked at each digit, so v cannot overflow 64 bits; decimal allows
        // 2147483648 because -2147483648 is valid, and the positive case is refused below.
        if (v > (hex ? 0xFFFFFFFFull : 0x80000000ull)) return def;
    }
    // Hex wraps to 32 bits: "$FFFFFFFF" gives -1, and "-$1" gives 0u - 1, also -1.
    if (hex) {
        const auto u = static_cast<std::uint32_t>(v);
        return static_cast<std::int32_t>(negative ? 0u - u : u);
    }
    if (!negative && v > 0x7FFFFFFFull) return def;
    // Negating in unsigned arithmetic avoids signed overflow: for "-2147483648", 0u - 0x80000000
    // is 0x80000000, which converts to INT32_MIN.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : static_cast<std::int32_t>(v);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, std::int32_t value)
{
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::ReadList(const char* section, std::vector<std::string>& list)
{
    list.clear();
    char buffer[kListBufferSize];
    // A null key (and, from ReadSections, a null section) asks for a list of names instead of a
    // value; a 0 result means an empty list.
    if (Get(section, nullptr, nullptr, buffer, kListBufferSize) == 0) return;
    // Every name ends with a zero byte, the list with an empty name.
    for (const char* p = buffer; *p != '\0';) {
        const std::size_t len = std::strlen(p);
        list.emplace_back(p, len);
        p += len + 1;
    }
}

void TIniFile::ReadSections(std::vector<std::string>& list)
{
    ReadList(nullptr, list);
}

void TIniFile::ReadSection(const std::string& section, std::vector<std::string>& list)
{
    // No section name holds a zero byte, so the list is empty.
    if (HasZero(section)) {
        list.clear();
        return;
    }
    ReadList(section.c_str(), list);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    if (HasZero(section) || HasZero(ident)) return;  // no such ident
    // A null value deletes the ident; in EraseSection, a null key deletes the whole section.
    if (!Put(section.c_str(), ident.c_str(), nullptr)) RaiseWriteError();
}

void TIniFile::EraseSection(const std::string& section)
{
    if (HasZero(section)) return;  // no such section
    if (!Put(section.c_str(), nullptr, nullptr)) RaiseWriteError();
}

void TIniFile::BeginSeries()
{
    if (series_) return;  // already open: keep what it holds
    // series_ is set only after Load returns; if the lock or the load throws, the local unique_ptr
    // frees the Series and the object stays outside a series.
    auto series = std::make_unique<Series>(fileName_);
    series->doc.Load(fileName_);
    series_ = std::move(series);
}

void TIniFile::UpdateFile()
{
    if (!series_) return;
    const std::unique_ptr<Series> series = std::move(series_);  // the series ends either way
    // When no Put changed the document, nothing is written. If Save fails, the series is already
    // gone, so a second UpdateFile does nothing and the pending writes are lost.
    if (series->dirty && !series->doc.Save(fileName_)) RaiseWriteError();
}
