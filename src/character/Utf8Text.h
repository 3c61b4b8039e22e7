#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KeltoProject::Controllers {

// Character counts of UTF-8 texts: a schedule name is cut by what the user sees, not by bytes.
class Utf8Text {
  public:
    // Code points; a stray continuation byte counts as its own character.
    static size_t Length(std::string_view text);
    // The first `count` code points (all of them when the text is shorter).
    static std::string Prefix(std::string_view text, size_t count);
    // Bytes of the code point starting at `at` (1 for a broken lead byte).
    static size_t CharBytes(std::string_view text, size_t at);
};

}  // namespace KeltoProject::Controllers
