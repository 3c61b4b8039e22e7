/*
 * Converts between UTF-8 bytes and 32-bit characters. Decoding sizes each sequence from its lead
 * byte, gathers the payload bits and then checks the result; encoding appends one character at a
 * time. Bad input never fails: it turns into replacement characters and decoding goes on.
 */
#include "engine/base/Utf32Text.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char lead) {
    // C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so neither
    // range counts as a lead.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::u32string Utf32Text::FromUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead. For E9 9D 92 the mask is 0x0F,
        // giving 9, then 0x25D, then 0x9752.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        const bool shortest = length == 1 || (length == 2 && c >= 0x80) ||
                              (length == 3 && c >= 0x800) || (length == 4 && c >= 0x10000);
        valid = valid && shortest && c <= 0x10'FFFF && (c < 0xD800 || c > 0xDFFF);
        out += valid ? c : kReplacement;
        // A bad sequence skips one byte only, so a valid character right behind it is not
        // swallowed. The encoded surrogate ED A0 80 thus yields three replacements.
        i += valid ? length : 1;
    }
    return out;
}

std::string Utf32Text::ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

void Utf32Text::AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
