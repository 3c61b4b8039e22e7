// A headless script as the shell reads it. Parsing ends in commands or one ScriptError; the
// error names a line of the input, commands come in line order, and their numbers are finite.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/shell/Script.h"
#include "fuzz/FuzzCheck.h"

namespace {

using KeltoProject::Fuzz::Expect;

bool Finite(const engine::ScriptCommand& c) {
    return std::isfinite(c.seconds) && std::isfinite(c.x) && std::isfinite(c.y) &&
           std::isfinite(c.x2) && std::isfinite(c.y2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = KeltoProject::Fuzz::TextOf(data, size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    try {
        const auto commands = engine::ParseScript(text);
        int last = 0;
        for (const auto& c : commands) {
            Expect(c.line > last && c.line <= lines, "commands come in line order");
            Expect(Finite(c), "a command's numbers are finite");
            Expect(c.seconds >= 0 && c.seconds * 60 < 2147483647.0,
                   "a wait is whole frames that an int counts");
            last = c.line;
        }
    } catch (const engine::ScriptError& e) {
        Expect(e.Line() >= 1 && e.Line() <= lines, "an error names a line of the script");
    }
    return 0;
}
