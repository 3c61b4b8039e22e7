/*
 * Splits url-encoded text into decoded name and value pairs and looks fields up by name. The text
 * is cut at "&" and then at the first "=" before anything is decoded, so an escaped "%26" or "%3D"
 * stays part of its name or value. One bad escape discards the whole result. Repeated names are
 * kept in order, and a lookup returns the first.
 */
#include "server/RequestField.h"

namespace KeltoProject::DevServer {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must be there: "%41" gives 4 * 16 + 1 = 65, "A", while a text ending
            // in "%4" is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<RequestFields> ParseUrlEncoded(std::string_view text) {
    RequestFields fields;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        auto name = Decode(pair.substr(0, eq));
        // A name without "=" gets an empty value.
        auto value =
            Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        RequestField field;
        field.name = std::move(*name);
        field.value = std::move(*value);
        fields.push_back(std::move(field));
    }
    return fields;
}

// The result points into `fields`, so it is valid only while that vector is neither changed nor
// destroyed.
const RequestField* FindField(const RequestFields& fields, std::string_view name) {
    for (const auto& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace KeltoProject::DevServer
