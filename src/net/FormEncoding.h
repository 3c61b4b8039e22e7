#pragma once

#include <string>
#include <string_view>

namespace KeltoProject::Models::Net {

// Form-URL encoding of UTF-8 bytes: control and non-ASCII bytes and @&;:<>=?/\!#%+$,{}|^[]"'`
// become "%" and two lower-case hex digits; a space becomes "+" (queries) or "%20" (form
// bodies); every other byte stays.
std::string FormEscape(std::string_view text, bool spaceAsPlus);

}  // namespace KeltoProject::Models::Net
