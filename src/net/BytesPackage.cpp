/*
 * Hands the bytes to WriteData as text; unset content returns early and touches no disk.
 */
#include "src/net/BytesPackage.h"

namespace KeltoProject::Models::Net {

std::string BytesPackage::Write(const std::string& path, const std::string& filename) {
    if (!ContentBytes) return "";
    return WriteData(path, filename, Commons::ToText(*ContentBytes));
}

}  // namespace KeltoProject::Models::Net
