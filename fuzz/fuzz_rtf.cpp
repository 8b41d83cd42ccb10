// The RTF reader on arbitrary bytes: no crash, no hang, no sanitizer report.
#include "controls/core/rtfreader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)RtfToPlainText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
