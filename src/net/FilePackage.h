#pragma once

#include <string>

namespace KeltoProject::Models::Net {

// One pending write of the file cache: the file root / SubDir / Filename.
class FilePackage {
  public:
    virtual ~FilePackage() = default;

    // Writes the content to path / filename (creating `path`, replacing the file). Returns
    // `path`, or the empty text when there is no content or the write failed.
    virtual std::string Write(const std::string& path, const std::string& filename) = 0;

    std::string Filename;
    std::string SubDir;

  protected:
    // Shared by the kinds: an atomic replace, failures swallowed.
    static std::string WriteData(const std::string& path, const std::string& filename,
                                 const std::string& data);
};

}  // namespace KeltoProject::Models::Net
