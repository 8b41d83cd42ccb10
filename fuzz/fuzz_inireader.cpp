// The INI reader on arbitrary bytes: the document writes back exactly what it
// read when nothing was edited, and the view pass never fails.
#include "inifile/inidocument.h"
#include "inifile/iniview.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qvini::IniDocument doc;
    doc.SetText(bytes);
    if (doc.Text() != bytes) std::abort();
    std::size_t reports = 0;
    qvini::ScanIniView(
        bytes, [&](std::string_view) { ++reports; }, [&](std::string_view, std::string_view) { ++reports; });
    char buffer[64];
    (void)doc.GetString(nullptr, nullptr, nullptr, buffer, sizeof buffer);
    return 0;
}
