#pragma once

#include <string>
#include <string_view>

#include "src/net/ParamDict.h"

namespace KeltoProject::Models::Net {

// The request signature, shared by the app and the dev server so the two cannot drift.
class Signature {
  public:
    // Pairs sorted by key (ordinal, case unchanged), written "key=value" with the key in lower
    // case and the value raw, joined by "&". The caller leaves out the byte-array parts.
    static std::string Text(TextDict fields);
    // The same over a parameter dictionary, skipping its byte arrays.
    static std::string Text(const ParamDict& params);
    // Base64 HMAC-SHA1 of the text under the secret.
    static std::string Sign(std::string_view text, std::string_view secret);
    // Compares in time that does not depend on where the texts differ.
    static bool Equal(std::string_view expected, std::string_view given);
};

}  // namespace KeltoProject::Models::Net
