/*
 * Works out where the app keeps its data, configuration and cache, from an in-process override for
 * data and from environment variables otherwise. Nothing but the override is remembered, so the
 * defaults are looked up again on each call.
 */
#include "engine/base/DataDirectory.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// An empty variable counts as unset, and with no usable HOME the path becomes relative to the
// working directory.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && *v) return std::filesystem::path(v) / "kelto";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallbackUnderHome / "kelto";
}

// The size check keeps a bare "/" whole, while "/data//" becomes "/data".
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path p) {
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    return Override() ? *Override() : DefaultPath();
}

void DataDirectory::SetPath(std::filesystem::path path) {
    if (path.empty()) {
        Override().reset();
        return;
    }
    // Made absolute now, so a later change of working directory does not move the data folder.
    Override() = WithoutTrailingSeparator(std::filesystem::absolute(path));
}

std::filesystem::path DataDirectory::DefaultPath() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DataDirectory::ConfigPath() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DataDirectory::CachePath() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

void DataDirectory::Ensure() {
    std::error_code ec;
    std::filesystem::create_directories(Path(), ec);
    if (ec) throw std::runtime_error("cannot create " + Path().string() + ": " + ec.message());
}

}  // namespace engine
