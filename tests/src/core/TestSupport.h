/*
 * Gives the core tests short names for the shared test helpers, and converts between byte buffers
 * and hex text so that binary values can be written and compared as strings.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "src/core/Bytes.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject::Testing {

using kelto::testing::ScopedTimeZone;
using kelto::testing::TempDir;

// Reads two digits per byte; an odd last digit is dropped, so "abc" gives the single byte 0xab.
inline Commons::Bytes FromHex(std::string_view hex) {
    Commons::Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Writes the high half first: 0x0f becomes "0f".
inline std::string ToHex(const Commons::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace KeltoProject::Testing
