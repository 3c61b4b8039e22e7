/*
 * Does the disk work for packages. One try covers both steps, as create_directories throws on
 * failure; success returns the directory, not the full file path.
 */
#include "src/net/FilePackage.h"

#include <filesystem>

#include "engine/base/Files.h"

namespace KeltoProject::Models::Net {

std::string FilePackage::WriteData(const std::string& path, const std::string& filename,
                                   const std::string& data) {
    try {
        std::filesystem::create_directories(path);
        engine::WriteFileAtomically(std::filesystem::path(path) / filename, data, false);
        return path;
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace KeltoProject::Models::Net
