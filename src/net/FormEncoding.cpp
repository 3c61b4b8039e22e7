/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several escapes: "é" (C3 A9)
 * gives "%c3%a9".
 */
#include "src/net/FormEncoding.h"

namespace KeltoProject::Models::Net {

std::string FormEscape(std::string_view text, bool spaceAsPlus) {
    static constexpr std::string_view reserved = "@&;:<>=?/\\!#%+$,{}|^[]\"'`";
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes above 127 would be negative and break the range tests and
        // hex indexing.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else if (c <= 32 || c > 126 || reserved.find(ch) != std::string_view::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace KeltoProject::Models::Net
