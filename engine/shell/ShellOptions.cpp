/*
 * Turns command-line arguments into a ShellOptions value, with small strict parsers for the size
 * and the start time. Parse walks the arguments once, consuming a following argument where an
 * option needs a value, and checks combinations of options at the end. Bad input surfaces as
 * std::invalid_argument with a message for the user.
 */
#include "engine/shell/ShellOptions.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

// Reads digits from pos and moves pos past them. The digit check refuses the leading spaces and
// signs that std::stoi would accept; a number too large for int makes stoi throw.
int ParseInt(const std::string& text, size_t& pos) {
    size_t used = 0;
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) {
        throw std::invalid_argument("");
    }
    const int value = std::stoi(text.substr(pos), &used);
    pos += used;
    return value;
}

}  // namespace

// For "1080x2340" pos goes from 0 to 4, over the x to 5, and ends at 9, the length of the text;
// anything left over is an error. The outputs are written only after every check has passed.
void ParseSize(const std::string& text, int& width, int& height) {
    try {
        size_t pos = 0;
        const int w = ParseInt(text, pos);
        if (pos >= text.size() || (text[pos] != 'x' && text[pos] != 'X'))
            throw std::invalid_argument("");
        ++pos;
        const int h = ParseInt(text, pos);
        if (pos != text.size() || w < 16 || h < 16 || w > 8192 || h > 8192)
            throw std::invalid_argument("");
        width = w;
        // Catches both the empty exceptions above and stoi's out_of_range, and replaces them with
        // one message.
        height = h;
    } catch (const std::exception&) {
        throw std::invalid_argument("--size wants WIDTHxHEIGHT in pixels (16..8192), got \"" +
                                    text + "\"");
    }
}

DateTime ParseLocalDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores how many characters were read so far. Without seconds, used stays at 16 from the
    // first %n; with them, the second sets it to 19. Comparing it with the text length rejects
    // trailing characters, even a lone colon after the minutes.
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n:%2d%n", &y, &mo, &d, &h,
                                   &mi, &used, &s, &used);
    try {
        if (fields < 5 || static_cast<size_t>(used) != text.size() || h > 23 || mi > 59 || s > 59) {
            throw std::invalid_argument("");
        }
        return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
    } catch (const std::exception&) {
        throw std::invalid_argument("--now wants a local time like 2025-03-05T10:30:00, got \"" +
                                    text + "\"");
    }
}

ShellOptions ShellOptions::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

ShellOptions ShellOptions::Parse(const std::vector<std::string>& args) {
    ShellOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, at the first '=', so "--script=a=b" gives
        // the value "a=b".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Taking the next argument advances i, so this may be called only once per option.
        const auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
            return args[++i];
        };
        if (name == "--headless") {
            o.headless = true;
        } else if (name == "--script") {
            o.script = value();
        } else if (name == "--snapshot-dir") {
            o.snapshotDir = value();
        } else if (name == "--size") {
            int w = 0, h = 0;
            ParseSize(value(), w, h);
            o.width = w;
            o.height = h;
        } else if (name == "--clock") {
            const std::string kind = value();
            if (kind != "virtual" && kind != "system") {
                throw std::invalid_argument("--clock is virtual or system, got \"" + kind + "\"");
            }
            o.virtualClock = kind == "virtual";
        } else if (name == "--now") {
            o.now = ParseLocalDateTime(value());
        } else {
            // The original argument is kept, not the split name, so "--server=URL" reaches the app
            // whole.
            o.appArgs.push_back(args[i]);
        }
    }
    // Checked after the loop because options may come in any order.
    if (o.now && !o.virtualClock) throw std::invalid_argument("--now needs --clock virtual");
    if (o.headless && o.script.empty())
        throw std::invalid_argument("--headless needs --script FILE");
    return o;
}

}  // namespace engine
