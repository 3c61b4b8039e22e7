/*
 * Declares a FilePackage whose content is a text held in memory.
 */
#pragma once

#include <optional>

#include "src/net/FilePackage.h"

namespace KeltoProject::Models::Net {

class TextPackage : public FilePackage {
  public:
    std::string Write(const std::string& path, const std::string& filename) override;

    // Unset means nothing to write; an empty string still counts as content.
    std::optional<std::string> ContentText;
};

}  // namespace KeltoProject::Models::Net
