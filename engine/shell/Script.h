#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Key.h"

namespace engine {

// One line of a headless script. Which fields mean something depends on the kind:
//   Wait: seconds; Tap/RightTap/Press/Move/Release: x, y (or path for "@PATH": tap, right-tap
//   and move);
//   Drag: x, y, x2, y2, seconds; Key: text (the key name, "back" for the back key, "ctrl+n");
//   Type: text (typed into the field being edited, as the window's text input);
//   Host: text (method), argument (the rest of the line); Mic, Snapshot, DumpTree: text;
//   ExpectText, ExpectNoText: text (the rest of the line); WaitMotion: seconds (the longest wait);
//   WaitText: seconds (the longest wait), text (the rest of the line);
//   WaitMatch: seconds (the longest wait), text (a pattern a whole visible text must match);
//   WaitFile: seconds (the longest wait, real time), text (the file, the rest of the line);
//   ClockJump: seconds (how far the wall clock moves while no frame runs).
struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        RightTap,
        Press,
        Move,
        Release,
        Drag,
        Key,
        Type,
        Host,
        Mic,
        Snapshot,
        DumpTree,
        ExpectText,
        ExpectNoText,
        WaitMotion,
        WaitText,
        WaitMatch,
        WaitFile,
        ClockJump
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    std::string path;  // "BtnConfirm" or "Tutorial/BtnNext" for "tap @..."; empty for X Y
    std::string text;
    std::string argument;
};

// A bad line or a failed command: what() reads "script:LINE: reason".
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& reason);
    int Line() const { return _line; }
    const std::string& Reason() const { return _reason; }

  private:
    int _line = 0;
    std::string _reason;
};

// Parses a whole script; blank lines and lines starting with '#' are skipped. Throws
// ScriptError at the first bad line.
std::vector<ScriptCommand> ParseScript(std::string_view text);

// The key of a lower-case "key NAME" name: back, enter, backspace, left, right, up, down,
// pageup, pagedown, home, end, tab, delete, f1 .. f12, a .. z, 0 .. 9.
std::optional<ui::Key> KeyByName(std::string_view name);

struct KeyChord {
    ui::Key key = ui::Key::Back;
    ui::KeyModifiers modifiers;
};
// A key name with "ctrl+" and "shift+" before it, in any order: "ctrl+n", "shift+tab".
std::optional<KeyChord> KeyChordByName(std::string_view name);

}  // namespace engine
