#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text as characters rather than bytes, for code that walks it one character at a time. A
// byte that is not part of valid UTF-8 becomes U+FFFD.
class Utf32Text {
  public:
    static std::u32string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u32string_view text);
    static void AppendUtf8(std::string& out, char32_t c);
};

}  // namespace engine
