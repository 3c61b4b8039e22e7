/*
 * Formats 16 bytes from OpenSSL's random generator as GUID text, and throws when the generator
 * fails, so no predictable identifier is handed out.
 */
#include "src/schedule/Guid.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace KeltoProject::Commons {

std::string Guid::NewGuid() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for a GUID");
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go in before bytes 4, 6, 8 and 10: 32 digits and 4 hyphens fill the 36
        // characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

}  // namespace KeltoProject::Commons
