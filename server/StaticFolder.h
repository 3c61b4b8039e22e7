#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace KeltoProject::DevServer {

// One folder served over HTTP. A request names a file by its decoded path below the folder; only
// a regular file whose real path (links followed) stays inside the folder is found. Dot-files and
// dot-folders stay private, and a name with a control character (a NUL cuts a C string short)
// finds nothing.
class StaticFolder {
  public:
    explicit StaticFolder(std::filesystem::path folder);

    std::optional<std::filesystem::path> Find(std::string_view name) const;
    // By the file's extension; octet-stream for anything else.
    static std::string_view ContentType(const std::filesystem::path& file);

  private:
    static bool PlainName(std::string_view name);

    std::filesystem::path _folder;
};

}  // namespace KeltoProject::DevServer
