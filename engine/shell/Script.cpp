/*
 * Turns the text of a headless script into a list of typed commands. ParseScript cuts the text
 * into trimmed lines, takes the first word of each as the command and hands the rest to a
 * LineParser, which finds the kind in a table and fills the fields that kind uses. A malformed
 * line ends in a ScriptError with its number, so the caller gets the whole list or nothing. Words
 * travel as views into the script text and are copied into strings where a command keeps them. The
 * key lookups at the end check "key" lines and can also be called alone.
 */
#include "engine/shell/Script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <regex>

namespace engine {

// The base class gets the finished message while the members keep its two parts, so a catcher can
// use the line or the reason without taking what() apart.
ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error("script:" + std::to_string(line) + ": " + reason),
      _line(line),
      _reason(reason) {}

namespace {

using ui::Key;
// The count must match the list. Too small a number does not compile, but too large a one fills
// the tail with empty names, and KeyByName("") would then find a key instead of nothing. Letters
// and digits are not here: KeyByName works those out.
constexpr std::array<std::pair<std::string_view, Key>, 25> kKeyNames{{{"back", Key::Back},
                                                                      {"enter", Key::Enter},
                                                                      {"backspace", Key::Backspace},
                                                                      {"left", Key::Left},
                                                                      {"right", Key::Right},
                                                                      {"up", Key::Up},
                                                                      {"down", Key::Down},
                                                                      {"pageup", Key::PageUp},
                                                                      {"pagedown", Key::PageDown},
                                                                      {"home", Key::Home},
                                                                      {"end", Key::End},
                                                                      {"tab", Key::Tab},
                                                                      {"delete", Key::Delete},
                                                                      {"f1", Key::F1},
                                                                      {"f2", Key::F2},
                                                                      {"f3", Key::F3},
                                                                      {"f4", Key::F4},
                                                                      {"f5", Key::F5},
                                                                      {"f6", Key::F6},
                                                                      {"f7", Key::F7},
                                                                      {"f8", Key::F8},
                                                                      {"f9", Key::F9},
                                                                      {"f10", Key::F10},
                                                                      {"f11", Key::F11},
                                                                      {"f12", Key::F12}}};

// '\r' counts as blank, so a script saved with CRLF line ends reads the same as one with plain
// '\n'. The result is a view into `s` and lives no longer than its text.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps the remainder with its inner spaces.
std::string_view NextWord(std::string_view& rest) {
    // Trimmed first, so that the word starts at position 0. For "  tap  10 20" the word is "tap"
    // and `rest` becomes "10 20"; for a blank `rest` both come out empty.
    rest = Trim(rest);
    const auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
    return word;
}

// Takes `rest` by value: NextWord eats the copy, and the caller's view stays whole.
std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> words;
    while (!Trim(rest).empty()) words.push_back(NextWord(rest));
    return words;
}

// 31,536,000 seconds. At 60 frames a second that is 1,892,160,000 frames, still under the
// 2,147,483,647 a 32-bit int can hold; at 69 frames a second it would no longer fit.
constexpr double kLongestWait = 365.0 * 24 * 3600;

// Parses one line and is then done with: Parse fills `_out` step by step and any failure leaves by
// exception, so a half-filled command never gets out.
class LineParser {
  public:
    LineParser(int line, std::string_view command, std::string_view rest)
        : _line(line), _command(command), _rest(rest) {}

    // Fields the kind does not use keep their ScriptCommand defaults. A new command needs an entry
    // in this table, one in Usage and a case in the switch.
    ScriptCommand Parse() {
        using K = ScriptCommand::Kind;
        static const std::map<std::string_view, K> kinds{{"wait", K::Wait},
                                                         {"tap", K::Tap},
                                                         {"right-tap", K::RightTap},
                                                         {"press", K::Press},
                                                         {"move", K::Move},
                                                         {"release", K::Release},
                                                         {"drag", K::Drag},
                                                         {"key", K::Key},
                                                         {"type", K::Type},
                                                         {"host", K::Host},
                                                         {"mic", K::Mic},
                                                         {"snapshot", K::Snapshot},
                                                         {"dump-tree", K::DumpTree},
                                                         {"expect-text", K::ExpectText},
                                                         {"expect-no-text", K::ExpectNoText},
                                                         {"wait-motion", K::WaitMotion},
                                                         {"wait-text", K::WaitText},
                                                         {"wait-match", K::WaitMatch},
                                                         {"wait-file", K::WaitFile},
                                                         {"clock-jump", K::ClockJump}};
        // The match is exact, so "Tap" is unknown. This failure must not call Usage, which can
        // look up known commands only.
        const auto it = kinds.find(_command);
        if (it == kinds.end()) Fail("unknown command \"" + std::string(_command) + "\"");
        _out.kind = it->second;
        _out.line = _line;
        switch (_out.kind) {
            case K::Wait:
            // Sharing ParseWait holds a clock jump to the same range as a wait, from zero to a
            // year: the clock is never sent back by a script.
            case K::ClockJump:
                ParseWait();
                break;
            case K::Tap:
            case K::RightTap:
                ParseTap();
                break;
            case K::Move:
                ParseTap();
                break;
            case K::Press:
            // Points only: "press @PATH" fails in Args, which wants two words here.
            case K::Release:
                ParsePoint();
                break;
            case K::Drag:
                ParseDrag();
                break;
            case K::Key:
                ParseKey();
                break;
            case K::Host:
                ParseHost();
                break;
            case K::Type:
                _out.text = RestRequired("a text");
                break;
            case K::Mic:
            // The rest of the line is one name, so a file name may hold spaces.
            case K::DumpTree:
                _out.text = RestRequired("a file name");
                break;
            case K::Snapshot:
                ParseSnapshot();
                break;
            case K::ExpectText:
            case K::ExpectNoText:
                _out.text = RestRequired("a text");
                break;
            case K::WaitMotion:
                // The time is optional: a bare "wait-motion" gets 5 seconds, while "wait-motion 2
                // 3" fails in Args.
                _out.seconds = _rest.empty() ? 5.0 : Seconds(Args(1)[0]);
                break;
            case K::WaitText:
            case K::WaitFile:
                ParseWaitText();
                break;
            case K::WaitMatch:
                ParseWaitText();
                CheckPattern();
                break;
        }
        return _out;
    }

  private:
    // Being [[noreturn]], it lets callers use what they have checked on the very next line, with
    // no else branch.
    [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(_line, reason); }

    // The form shown in error messages. at() throws std::out_of_range for a missing entry, which a
    // catcher of ScriptError would not see as a script error, so the keys here must cover those in
    // Parse.
    std::string Usage() const {
        static const std::map<std::string_view, std::string_view> usage{
            {"wait", "wait SECONDS"},
            {"tap", "tap X Y | tap @PATH"},
            {"right-tap", "right-tap X Y | right-tap @PATH"},
            {"press", "press X Y"},
            {"move", "move X Y | move @PATH"},
            {"release", "release X Y"},
            {"drag", "drag X1 Y1 X2 Y2 SECONDS"},
            {"key", "key back | key NAME | key ctrl+NAME | key shift+NAME"},
            {"type", "type TEXT"},
            {"host", "host METHOD TEXT"},
            {"mic", "mic FILE.wav"},
            {"snapshot", "snapshot NAME"},
            {"dump-tree", "dump-tree FILE"},
            {"expect-text", "expect-text TEXT"},
            {"expect-no-text", "expect-no-text TEXT"},
            {"wait-motion", "wait-motion [SECONDS]"},
            {"wait-text", "wait-text SECONDS TEXT"},
            {"wait-match", "wait-match SECONDS PATTERN"},
            {"wait-file", "wait-file SECONDS FILE"},
            {"clock-jump", "clock-jump SECONDS"}};
        return std::string(usage.at(_command));
    }

    // Exactly `count` words, neither fewer nor more, so callers may index the result up to count -
    // 1 unchecked. The views point into the script text, not into the vector, and outlive it.
    std::vector<std::string_view> Args(size_t count) const {
        auto words = Words(_rest);
        if (words.size() != count) Fail("expected \"" + Usage() + "\"");
        return words;
    }

    double Number(std::string_view word, const char* what) const {
        double value = 0;
        // from_chars ignores the locale, so the decimal mark is '.' everywhere. It stops at the
        // first character that does not fit, hence the test of `end`: "5s" would otherwise pass as
        // 5. It also reads "inf" and "nan", which isfinite turns away, and it refuses a leading
        // '+'.
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail(std::string(what) + " \"" + std::string(word) + "\" is not a number");
        }
        return value;
    }

    // A point on the canvas: a float, so a number past a float's range is refused, not cast.
    float Coordinate(std::string_view word, const char* what) const {
        const double value = Number(word, what);
        // A double reaches far beyond a float: 1e39 gets through Number but is past the float
        // limit of about 3.4e38, and casting it would be undefined behaviour.
        if (std::abs(value) > std::numeric_limits<float>::max()) {
            Fail(std::string(what) + " \"" + std::string(word) + "\" is out of range");
        }
        return static_cast<float>(value);
    }

    double Seconds(std::string_view word) const {
        const double s = Number(word, "seconds");
        if (s < 0) Fail("seconds must not be negative");
        // Waits are counted in frames of an int; a year of them still fits.
        if (s > kLongestWait) Fail("seconds must not pass a year");
        return s;
    }

    std::string RestRequired(const char* what) const {
        // `_rest` comes trimmed, so empty means that nothing but blanks followed the command.
        if (_rest.empty()) Fail("expected " + std::string(what) + ": \"" + Usage() + "\"");
        return std::string(_rest);
    }

    void ParseWait() { _out.seconds = Seconds(Args(1)[0]); }

    // The longest wait, then the text: the text may hold spaces.
    void ParseWaitText() {
        // For "wait-text 5 Hello  world" the first space ends "5", and the text is "Hello  world"
        // with its inner spaces kept. Since `_rest` is trimmed, something other than a blank
        // follows any space in it, so find_first_not_of below finds a place to start.
        const size_t space = _rest.find(' ');
        if (space == std::string_view::npos) Fail("expected \"" + Usage() + "\"");
        _out.seconds = Seconds(_rest.substr(0, space));
        _out.text = std::string(_rest.substr(_rest.find_first_not_of(' ', space)));
    }

    // Compiles the pattern only to see that it can be compiled, and drops it. A bad one is thus
    // reported with its line at parse time, not after the commands before it have run.
    void CheckPattern() const {
        try {
            std::regex pattern(_out.text);
        } catch (const std::regex_error&) {
            Fail("bad pattern \"" + _out.text + "\"");
        }
    }

    void ParsePoint() {
        const auto a = Args(2);
        _out.x = Coordinate(a[0], "X");
        _out.y = Coordinate(a[1], "Y");
    }

    void ParseTap() {
        // '@' picks the path form: "@Tutorial/BtnNext" leaves "Tutorial/BtnNext" in `path` and x,
        // y at 0. A filled `path` is what tells the two forms apart later.
        if (!_rest.empty() && _rest.front() == '@') {
            const auto a = Args(1);
            _out.path = std::string(a[0].substr(1));
            // Each part between slashes must have a name, so "@", "@/A", "@A/" and "@A//B" are all
            // refused.
            const bool badPath = _out.path.empty() || _out.path.front() == '/' ||
                                 _out.path.back() == '/' ||
                                 _out.path.find("//") != std::string::npos;
            if (badPath) Fail("bad node path \"" + std::string(a[0]) + "\"");
            return;
        }
        ParsePoint();
    }

    void ParseDrag() {
        const auto a = Args(5);
        _out.x = Coordinate(a[0], "X1");
        _out.y = Coordinate(a[1], "Y1");
        _out.x2 = Coordinate(a[2], "X2");
        _out.y2 = Coordinate(a[3], "Y2");
        _out.seconds = Seconds(a[4]);
    }

    void ParseKey() {
        // Lowered because the key lookup knows lower-case names only: "Ctrl+N" is stored as
        // "ctrl+n". The cast to unsigned char matters, as tolower is undefined for negative
        // values.
        std::string name(Args(1)[0]);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (!KeyChordByName(name)) Fail("unknown key \"" + name + "\"");
        // The name is kept, not the chord. As it has passed KeyChordByName here, looking it up
        // again gives a key.
        _out.text = name;
    }

    void ParseHost() {
        // "host Open a  b" gives the method "Open" and the argument "a  b". Only the method is
        // required; with nothing after it the argument is empty.
        std::string_view rest = _rest;
        _out.text = std::string(NextWord(rest));
        if (_out.text.empty()) Fail("expected \"" + Usage() + "\"");
        _out.argument = std::string(rest);
    }

    void ParseSnapshot() {
        const auto name = std::string(Args(1)[0]);
        // The name becomes NAME.png in the snapshot folder: no way out of that folder.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..") {
            Fail("snapshot name \"" + name + "\" must be a plain file name");
        }
        _out.text = name;
    }

    int _line;
    std::string_view _command;
    // Already trimmed at both ends by NextWord; ParseTap and ParseWaitText rely on that.
    std::string_view _rest;
    ScriptCommand _out;
};

}  // namespace

// The table goes first, then single characters: "c" is LetterKey(2) and "7" is DigitKey(7). Upper
// case is not matched; ParseKey lowers the name beforehand.
std::optional<ui::Key> KeyByName(std::string_view name) {
    for (const auto& [keyName, key] : kKeyNames) {
        if (keyName == name) return key;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return ui::LetterKey(name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return ui::DigitKey(name[0] - '0');
    return std::nullopt;
}

std::optional<KeyChord> KeyChordByName(std::string_view name) {
    KeyChord chord;
    // Strips one prefix a turn until neither fits, which is what allows any order.
    // "shift+ctrl+tab" takes two turns and leaves "tab"; "ctrl+" alone leaves an empty name, which
    // is no key.
    for (bool more = true; more;) {
        more = false;
        if (name.starts_with("ctrl+")) {
            chord.modifiers.ctrl = more = true;
            name.remove_prefix(5);
        } else if (name.starts_with("shift+")) {
            chord.modifiers.shift = more = true;
            name.remove_prefix(6);
        }
    }
    const auto key = KeyByName(name);
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

std::vector<ScriptCommand> ParseScript(std::string_view text) {
    std::vector<ScriptCommand> commands;
    int line = 0;
    size_t start = 0;
    while (start < text.size()) {
        // Counted before blank and comment lines are skipped, so the number in an error is the one
        // an editor shows.
        ++line;
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = Trim(text.substr(start, end - start));
        // Steps over the '\n'. For a last line without one, `start` lands past the size and the
        // loop ends.
        start = end + 1;
        // '#' opens a comment only at the start of a line: in "tap 10 20 # ok" it is an argument,
        // and the line fails for having too many.
        if (rest.empty() || rest.front() == '#') continue;
        const std::string_view command = NextWord(rest);
        commands.push_back(LineParser(line, command, rest).Parse());
    }
    return commands;
}

}  // namespace engine
