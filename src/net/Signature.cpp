/*
 * Turns request fields into one canonical text and signs it through CommonUtils. A ParamDict is
 * first reduced to text pairs and then takes the TextDict overload, so both inputs share the same
 * sorting and joining.
 */
#include "src/net/Signature.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "src/core/CommonUtils.h"

namespace KeltoProject::Models::Net {

std::string Signature::Text(TextDict fields) {
    // Sorting precedes lowercasing, so capitals come first: a=1 and B=2 give "b=2&a=1".
    std::sort(fields.begin(), fields.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [key, value] : fields) {
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        });
        text += lower + "=" + value + "&";
    }
    // Drops the last "&"; with no fields the text is empty, and pop_back on it would be undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string Signature::Text(const ParamDict& params) {
    TextDict fields;
    for (const auto& [key, value] : params) {
        // The bytes are filtered out first because ParamText throws on them.
        if (!IsBytes(value)) fields.emplace_back(key, ParamText(value));
    }
    return Text(std::move(fields));
}

std::string Signature::Sign(std::string_view text, std::string_view secret) {
    return Commons::CommonUtils::HMACSha1(text, secret);
}

bool Signature::Equal(std::string_view expected, std::string_view given) {
    // CRYPTO_memcmp reads the same length from both, so the sizes must match first.
    if (expected.size() != given.size()) return false;
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace KeltoProject::Models::Net
