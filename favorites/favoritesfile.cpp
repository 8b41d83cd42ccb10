/*
 * Decides where the favorites file lives and creates its folder. DefaultFavoritesFile gathers the
 * running executable's path, the configuration folder from the environment and a probe on the real
 * file system, and passes them to ChooseFavoritesFile, whose rule touches the disk only through
 * the probe's functions. CreateFolderOf builds missing folders before a write.
 */
#include "favorites/favoritesfile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path: "" for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path)
{
    // "/a/b.ini" gives "/a", "/x" gives "/", "x" gives "".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string FavoritesFileFor(const std::string& executablePath)
{
    // A dot before the last slash is not an extension: "/opt/q.1/quorvel" becomes
    // "/opt/q.1/quorvel.INI", "/opt/q/quorvel.exe" becomes "/opt/q/quorvel.INI".
    const auto dot = executablePath.rfind('.');
    const auto slash = executablePath.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || slash < dot))
        return executablePath.substr(0, dot) + ".INI";
    return executablePath + ".INI";
}

std::string ChooseFavoritesFile(const std::string& executablePath, const std::string& configFolder,
                                const TFavoritesProbe& probe)
{
    std::string userFile;
    // A slash is added only when the folder does not already end in one.
    if (!configFolder.empty()) userFile = configFolder + (configFolder.back() == '/' ? "" : "/") + "quorvel.INI";
    if (executablePath.empty()) return userFile;
    const std::string beside = FavoritesFileFor(executablePath);
    // An existing file beside the executable wins even in a folder that is not writable.
    if (userFile.empty() || probe.Exists(beside)) return beside;
    const std::string folder = FolderOf(executablePath);
    // A bare executable name is probed in the current directory.
    if (probe.Writable(folder.empty() ? std::string(".") : folder)) return beside;
    return userFile;
}

TFavoritesProbe SystemProbe()
{
    return {
        [](const std::string& file) {
            struct stat st {};
            // lstat, so a symbolic link counts as present even when its target is missing.
            return ::lstat(file.c_str(), &st) == 0;
        },
        [](const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; },
    };
}

std::string RunningExecutable()
{
    std::string path(256, '\0');
    for (;;) {
        // readlink adds no terminating zero; a result that fills the buffer may be cut off, so the
        // buffer doubles (256, 512, ...) until the path fits with room to spare.
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string UserConfigFolder(const std::function<const char*(const char*)>& getenv)
{
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over for HOME.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvel";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/quorvel";
    return {};
}

std::string DefaultFavoritesFile()
{
    return ChooseFavoritesFile(RunningExecutable(),
                               UserConfigFolder([](const char* name) { return std::getenv(name); }), SystemProbe());
}

void CreateFolderOf(const std::string& file)
{
    const std::string folder = FolderOf(file);
    if (folder.empty() || folder == "/") return;
    struct stat st {};
    // An existing folder ends the recursion; otherwise parents are made first, then this folder,
    // and mkdir's result is ignored.
    if (::stat(folder.c_str(), &st) == 0) return;
    CreateFolderOf(folder);
    (void)::mkdir(folder.c_str(), 0700);
}
