/*
 * A cache write holding raw bytes: unset ContentBytes means nothing to write, while an empty array
 * still reaches WriteData.
 */
#pragma once

#include <optional>

#include "src/core/Bytes.h"
#include "src/net/FilePackage.h"

namespace KeltoProject::Models::Net {

class BytesPackage : public FilePackage {
  public:
    std::string Write(const std::string& path, const std::string& filename) override;

    std::optional<Commons::Bytes> ContentBytes;
};

}  // namespace KeltoProject::Models::Net
