#pragma once

#include <filesystem>

namespace engine {

// The app's private folders. Data defaults to $XDG_DATA_HOME/kelto (~/.local/share/kelto),
// configuration to $XDG_CONFIG_HOME/kelto (~/.config/kelto); `--data-dir` overrides the first.
class DataDirectory {
public:
    // Without a trailing separator.
    static std::filesystem::path Path();
    // An empty path goes back to the default.
    static void SetPath(std::filesystem::path path);
    static std::filesystem::path DefaultPath();
    static std::filesystem::path ConfigPath();
    // What can be made again (rasterised pictures): $XDG_CACHE_HOME/kelto (~/.cache/kelto).
    static std::filesystem::path CachePath();
    // Creates the data folder when missing; throws std::runtime_error when it cannot.
    static void Ensure();
};

}  // namespace engine
