// The favorites load on arbitrary files: what it keeps can always be saved,
// and loading that again gives a list of the same shape without notes. (Texts
// may differ: a value in quotes loses them on each read, as profile reads do.)
#include "favorites/favoritesstore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/qvfuzz.XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    const std::string file = dir + "/fav.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const TFavoritesLoad load = ReadFavorites(file);
    std::size_t entries = 0;
    for (const TListSection& s : load.Sections) entries += 1 + s.SubItems.size();
    if (entries > size + 1) std::abort();  // never more entries than the file can hold
    TSectionListModel model;
    model.Assign(load.Sections);
    SaveSectionsToIni(model, file);  // raises (and aborts the run) when it cannot write
    const TFavoritesLoad again = ReadFavorites(file);
    if (!again.Notes.empty() || again.Sections.size() != load.Sections.size()) std::abort();
    for (std::size_t i = 0; i < again.Sections.size(); ++i)
        if (again.Sections[i].SubItems.size() != load.Sections[i].SubItems.size()) std::abort();
    return 0;
}
