/*
 * Steps through UTF-8 text one character at a time. Length and Prefix both advance by CharBytes,
 * which returns at least 1, so their loops end even on broken bytes.
 */
#include "src/character/Utf8Text.h"

namespace KeltoProject::Controllers {

size_t Utf8Text::CharBytes(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t bytes = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
        bytes = 4;
    } else if (lead >= 0xE0) {
        bytes = lead < 0xF0 ? 3 : 1;
    } else if (lead >= 0xC0) {
        bytes = 2;
    }
    // A sequence cut short by the end of the text, or lacking a continuation byte, counts as one
    // byte, so the next step starts right after its lead.
    if (at + bytes > text.size()) return 1;
    for (size_t i = 1; i < bytes; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return bytes;
}

size_t Utf8Text::Length(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CharBytes(text, at)) ++count;
    return count;
}

std::string Utf8Text::Prefix(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) at += CharBytes(text, at);
    return std::string(text.substr(0, at));
}

}  // namespace KeltoProject::Controllers
