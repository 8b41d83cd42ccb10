#include "favorites/favoritesfile.h"

std::string FavoritesFileFor(const std::string& executablePath)
{
    const auto dot = executablePath.rfind('.');
    const auto slash = executablePath.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || slash < dot))
        return executablePath.substr(0, dot) + ".INI";
    return executablePath + ".INI";
}
