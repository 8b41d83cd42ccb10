#pragma once
// Where the favorites file lives. Paths are bytes as the file system has them:
// a folder name that is not valid UTF-8 passes through unchanged.
#include <functional>
#include <string>

// The favorites file of an executable: its path with the extension replaced by
// ".INI". The extension is the part from the last "." on, when no "/" follows
// it; a path without an extension gets ".INI" appended ("/opt/quorvel/quorvel"
// keeps its favorites in "/opt/quorvel/quorvel.INI").
std::string FavoritesFileFor(const std::string& executablePath);

// What the location rule asks of the file system.
struct TFavoritesProbe {
    std::function<bool(const std::string& file)> Exists;
    std::function<bool(const std::string& folder)> Writable;
};

// The favorites file to use. Beside the executable (FavoritesFileFor) when a
// favorites file is already there or the executable's folder is writable: a
// program unpacked into a folder of its own keeps its favorites with it.
// Otherwise "quorvel.INI" in the user's configuration folder `configFolder`.
// Without an executable path or a configuration folder the other one is taken.
std::string ChooseFavoritesFile(const std::string& executablePath, const std::string& configFolder,
                                const TFavoritesProbe& probe);

// The probe on the real file system (access(2)).
TFavoritesProbe SystemProbe();

// The running program's path from /proc/self/exe, bytes unchanged; empty when
// it cannot be read.
std::string RunningExecutable();

// The user's configuration folder for Quorvel: $XDG_CONFIG_HOME/quorvel when
// that is an absolute path, else $HOME/.config/quorvel; empty without either.
// `getenv` reads one environment variable (nullptr when unset).
std::string UserConfigFolder(const std::function<const char*(const char*)>& getenv);

// ChooseFavoritesFile for the running program, its environment and file system.
std::string DefaultFavoritesFile();

// Creates the missing folders above `file` (mode 0700, as for a configuration
// folder). Failures are left for the write that follows to report.
void CreateFolderOf(const std::string& file);
