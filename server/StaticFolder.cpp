/*
 * A name passes two checks: first its text alone, then the real path it leads to on disk. Find
 * gives the same empty result for a refused name, a missing file and a file system error, so a
 * caller cannot tell them apart. ContentType works apart from this, from the path only, without
 * opening the file.
 */
#include "server/StaticFolder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace KeltoProject::DevServer {

StaticFolder::StaticFolder(std::filesystem::path folder) : _folder(std::move(folder)) {}

bool StaticFolder::PlainName(std::string_view name) {
    if (name.empty()) return false;
    const bool control = std::ranges::any_of(
        name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (control || name.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes name.size() so that the empty part after a trailing slash is seen: for
    // "a/" the slash at 1 moves start to 2, where the empty part refuses the name.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part.starts_with('.')) return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> StaticFolder::Find(std::string_view name) const {
    if (!PlainName(name)) return std::nullopt;
    std::error_code error;
    const auto root = std::filesystem::canonical(_folder, error);
    if (error) return std::nullopt;
    const auto file = std::filesystem::canonical(_folder / name, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // Inside: the folder's real path is a whole-component prefix of the file's.
    const auto [rootEnd, fileAt] = std::ranges::mismatch(root, file);
    // With root /srv/www, the file /srv/www2/a differs at "www", so rootEnd is not the end and
    // nothing is found. A file path that ends together with the root is the folder itself.
    if (rootEnd != root.end() || fileAt == file.end()) return std::nullopt;
    return file;
}

std::string_view StaticFolder::ContentType(const std::filesystem::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> types{{
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".deb", "application/vnd.debian.binary-package"},
    }};
    const std::string extension = file.extension().string();
    // The comparison is exact, so "a.PNG" falls through to octet-stream.
    for (const auto& [ext, type] : types) {
        if (ext == extension) return type;
    }
    return "application/octet-stream";
}

}  // namespace KeltoProject::DevServer
