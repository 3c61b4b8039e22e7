#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::Commons {

// Raw bytes, as opposed to text.
using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace KeltoProject::Commons
