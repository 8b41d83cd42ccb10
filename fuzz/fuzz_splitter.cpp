// The splitter on arbitrary text and separators.
#include "inifile/strpharser.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte picks a separator of 0 to 3 bytes: 0x06 gives 6 % 4 = 2, so bytes 1 and 2
    // separate and the rest is the source.
    const std::size_t sepLen = data[0] % 4;
    // Too short for the chosen separator: skipped rather than read past the end.
    if (size < 1 + sepLen) return 0;
    TStrPharser splitter;
    splitter.SetSepChar(std::string(reinterpret_cast<const char*>(data + 1), sepLen));
    splitter.SetSourceString(std::string(reinterpret_cast<const char*>(data + 1 + sepLen), size - 1 - sepLen));
    (void)splitter.FieldList();
    (void)splitter.Error();
    return 0;
}
