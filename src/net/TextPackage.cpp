/*
 * Passes the text to WriteData, or returns an empty string when none is set.
 */
#include "src/net/TextPackage.h"

namespace KeltoProject::Models::Net {

std::string TextPackage::Write(const std::string& path, const std::string& filename) {
    if (!ContentText) return "";
    return WriteData(path, filename, *ContentText);
}

}  // namespace KeltoProject::Models::Net
