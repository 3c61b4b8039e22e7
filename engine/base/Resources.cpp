/*
 * Turns resource names into files by searching two folders, the main root first and the generated
 * one second. Each root is chosen anew when asked for: an override set in code wins, then a
 * non-empty environment variable, then the installed folder, then the path compiled in. Find does
 * the search and LoadText reads what it found; a missing resource gives an empty result.
 */
#include "engine/base/Resources.h"

#include <cstdlib>

#include "engine/base/Files.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::filesystem::path>& GeneratedOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

// An installed program finds its resources beside it: <prefix>/bin/kelto and
// <prefix>/share/kelto/resources (the generated ones, voice clips, in the same folder).
std::optional<std::filesystem::path> InstalledRoot() {
    // Worked out once per process, so a folder that appears later goes unnoticed. With the program
    // at /opt/x/bin/kelto, the two parent steps give /opt/x and the result is
    // /opt/x/share/kelto/resources.
    static const std::optional<std::filesystem::path> root = [] {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::optional<std::filesystem::path>();
        auto shared = self.parent_path().parent_path() / "share" / "kelto" / "resources";
        if (!std::filesystem::is_directory(shared, ec))
            return std::optional<std::filesystem::path>();
        return std::optional<std::filesystem::path>(shared);
    }();
    return root;
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& root,
                                            const std::filesystem::path& relative) {
    const std::filesystem::path wanted = root / relative;
    std::error_code ec;
    // A name that already carries its extension matches here, before the folder is searched.
    if (std::filesystem::is_regular_file(wanted, ec)) return wanted;
    const auto folder = wanted.parent_path();
    const auto stem = wanted.filename().string();
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Only the last extension is dropped: version finds version.json but not version.en.json,
        // whose stem is version.en.
        if (entry.is_regular_file() && entry.path().stem() == stem) {
            // Several extensions of one name: the first in name order, so the choice is stable.
            if (!found || entry.path() < *found) found = entry.path();
        }
    }
    return found;
}

}  // namespace

std::filesystem::path Resources::Root() {
    if (RootOverride()) return *RootOverride();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KELTO_RESOURCES"); env && *env) return env;
    if (const auto installed = InstalledRoot()) return *installed;
    return KELTO_RESOURCE_DIR;
}

void Resources::SetRoot(std::filesystem::path root) {
    if (root.empty()) {
        RootOverride().reset();
    } else {
        RootOverride() = std::move(root);
    }
}

std::filesystem::path Resources::GeneratedRoot() {
    if (GeneratedOverride()) return *GeneratedOverride();
    if (const char* env = std::getenv("KELTO_GENERATED_RESOURCES"); env && *env) return env;
    if (const auto installed = InstalledRoot()) return *installed;
    return KELTO_GENERATED_RESOURCE_DIR;
}

void Resources::SetGeneratedRoot(std::filesystem::path root) {
    if (root.empty()) {
        GeneratedOverride().reset();
    } else {
        GeneratedOverride() = std::move(root);
    }
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) {
    // Names stay inside the root: no "..", and no absolute path, which would replace the root.
    const std::filesystem::path relative(name);
    // The two dots are refused anywhere in the name, so a..b fails as well as ../b.
    if (name.empty() || name.find("..") != std::string_view::npos || relative.has_root_path()) {
        return std::nullopt;
    }
    if (auto found = FindIn(Root(), relative)) return found;
    return FindIn(GeneratedRoot(), relative);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = Find(name);
    if (!path) return std::nullopt;
    try {
        return ReadFileBytes(*path);
    } catch (const std::exception&) {
        // A file that vanishes or turns unreadable after Find looks the same to the caller as a
        // missing one.
        return std::nullopt;
    }
}

}  // namespace engine
