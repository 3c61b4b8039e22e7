#include "engine/shell/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/base/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/shell/NodePath.h"
#include "engine/shell/Shell.h"
#include "engine/shell/TermSignal.h"
#include "engine/shell/TreeDump.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Rounds to the nearest frame, so division error cannot drop one: 0.5 s gives 30 frames, 0.01 s
// gives 0.6 and so 1, 0.005 s gives 0.3 and so none. The cast to int relies on the script parser's
// limit on seconds.
int FrameCount(double seconds) {
    return static_cast<int>(std::lround(seconds / HeadlessRunner::kFrameSeconds));
}

}  // namespace

HeadlessRunner::HeadlessRunner(Shell& shell, std::filesystem::path outputDir,
                               std::filesystem::path scriptDir)
    : _shell(shell), _outputDir(std::move(outputDir)), _scriptDir(std::move(scriptDir)) {}

void HeadlessRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const auto& command : commands) {
        if (TermSignal::Received()) return;
        try {
            Execute(command);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& e) {
            throw ScriptError(command.line, e.what());
        }
    }
}

void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count && !TermSignal::Received(); ++i) {
        _shell.Pace(kFrameSeconds);
        _shell.Step(kFrameSeconds);
    }
}

void HeadlessRunner::Wait(double seconds) {
    Frames(FrameCount(seconds));
}

// An empty path means the command gave coordinates, since the parser refuses an empty path after
// "@". A node is looked up when the command runs, so the tap goes to where it lies then.
ui::Vec2 HeadlessRunner::Target(const ScriptCommand& command) const {
    if (command.path.empty()) return {command.x, command.y};
    return ResolveNodePath(_shell.GetCanvas(), command.path).WorldRect().Center();
}

// A tap as a finger makes it: down in one frame, up in the next.
void HeadlessRunner::Tap(ui::Vec2 at) {
    auto& events = _shell.GetCanvas().Events();
    events.PointerDown(at);
    Frames(1);
    events.PointerUp(at);
    Frames(1);
}

void HeadlessRunner::Drag(ui::Vec2 from, ui::Vec2 to, double seconds) {
    auto& events = _shell.GetCanvas().Events();
    events.PointerDown(from);
    Frames(1);
    // At least one move, even for a drag of 0 s. A drag of 0.5 s makes 30 moves and takes 32
    // frames with the press and the release.
    const int steps = std::max(1, FrameCount(seconds));
    for (int i = 1; i <= steps; ++i) {
        // The pointer is already down at `from`, so i starts at 1; it ends at `steps`, where t is
        // exactly 1.
        const float t = float(i) / float(steps);
        events.PointerMove(from + (to - from) * t);
        Frames(1);
    }
    events.PointerUp(to);
    Frames(1);
}

std::filesystem::path HeadlessRunner::Output(const std::filesystem::path& file) const {
    return file.is_absolute() ? file : _outputDir / file;
}

void HeadlessRunner::Snapshot(const std::string& name) {
    Renderer& renderer = _shell.GetRenderer();
    // What the tree shows now, also when a command since the last frame changed it.
    _shell.GetCanvas().UpdateLayout();
    renderer.Render(_shell.GetCanvas());
    WritePng(renderer.Frame(), Output(name + ".png"));
}

void HeadlessRunner::DumpTreeTo(const std::string& file) {
    WriteFileAtomically(Output(file), DumpTree(_shell.GetCanvas()), false);
}

// Fails when she plays no motion: a script uses it to see that one was started.
void HeadlessRunner::WaitMotion(const ScriptCommand& c) {
    const auto& moving = _shell.hooks.IsCharacterInMotion;
    if (!moving) throw ScriptError(c.line, "no character in this app");
    // Asked only after the test for an empty hook, because calling an empty std::function throws.
    if (!moving()) throw ScriptError(c.line, "the character plays no motion");
    // The seconds are a limit, not a length: the loop ends as soon as the motion does. With 5 s it
    // steps at most 300 frames.
    const int limit = FrameCount(c.seconds);
    for (int i = 0; i < limit && moving(); ++i) Frames(1);
    if (moving())
        throw ScriptError(c.line,
                          "the motion still plays after " + std::to_string(c.seconds) + " s");
}

// Frames until `shown` holds, at most the command's seconds; `what` names it when it never does.
void HeadlessRunner::WaitUntil(const ScriptCommand& c, const std::function<bool()>& shown,
                               const std::string& what) {
    const int limit = FrameCount(c.seconds);
    for (int i = 0; i < limit && !shown(); ++i) Frames(1);
    if (!shown()) {
        throw ScriptError(c.line, what + " \"" + c.text + "\" after " +
                                      std::to_string(c.seconds) + " s" + ShownTexts());
    }
}

// Waits until a text shows, at most the given seconds: for what comes when a server answers,
// whose pace a busy machine decides, not the script.
void HeadlessRunner::WaitText(const ScriptCommand& c) {
    WaitUntil(c, [&] { return VisibleTextContains(_shell.GetCanvas(), c.text); },
              "no visible text contains");
}

// The same for a text known only by its shape: a figure that changes while a download runs at
// the server's pace, not at the frames'.
void HeadlessRunner::WaitMatch(const ScriptCommand& c) {
    const std::regex pattern(c.text);
    WaitUntil(c, [&] {
        const auto texts = VisibleTexts(_shell.GetCanvas());
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return std::regex_match(t, pattern); });
    }, "no visible text matches");
}

// Frames at a person's pace until another program (a test beside the app, acting on what the
// app showed outside its window) leaves the file, at most the given seconds of real time.
void HeadlessRunner::WaitFile(const ScriptCommand& c) {
    const std::filesystem::path file = Output(c.text);
    const auto until = FramePacer::SteadyNow() + FramePacer::Seconds(c.seconds);
    while (!std::filesystem::exists(file) && !TermSignal::Received()) {
        if (FramePacer::SteadyNow() > until) {
            throw ScriptError(c.line, "no file " + file.string() + " after " +
                                          std::to_string(c.seconds) + " s");
        }
        FramePacer::ThreadSleep(FramePacer::Seconds(kFrameSeconds));
        _shell.Step(kFrameSeconds);
    }
}

void HeadlessRunner::Mic(const ScriptCommand& c) {
    if (!_shell.hooks.OnMicFile) throw ScriptError(c.line, "no virtual microphone in this app");
    std::filesystem::path file = c.text;
    if (file.is_relative()) file = _scriptDir / file;
    if (!std::filesystem::is_regular_file(file))
        throw ScriptError(c.line, "no such file: " + file.string());
    _shell.hooks.OnMicFile(file);
}

// What the screen does show, to make a failed expectation easy to read.
std::string HeadlessRunner::ShownTexts() const {
    // Starts with "; " because it is appended to another message. Of eight visible texts it quotes
    // six and ends with "…".
    const auto texts = VisibleTexts(_shell.GetCanvas());
    if (texts.empty()) return "; no text is visible";
    std::string out = "; visible:";
    for (size_t i = 0; i < texts.size() && i < 6; ++i) out += " \"" + texts[i] + "\"";
    if (texts.size() > 6) out += " …";
    return out;
}

void HeadlessRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto& events = _shell.GetCanvas().Events();
    switch (c.kind) {
        case K::Wait:
            Wait(c.seconds);
            break;
        case K::Tap:
            Tap(Target(c));
            break;
        case K::RightTap:
            events.SecondaryClick(Target(c));
            Frames(1);
            break;
        case K::Press:
            events.PointerDown({c.x, c.y});
            Frames(1);
            break;
        case K::Move:
            events.PointerMove(Target(c));
            Frames(1);
            break;
        case K::Release:
            events.PointerUp({c.x, c.y});
            Frames(1);
            break;
        case K::Drag:
            Drag({c.x, c.y}, {c.x2, c.y2}, c.seconds);
            break;
        case K::Key: {
            const KeyChord chord = *KeyChordByName(c.text);
            events.KeyDown(chord.key, chord.modifiers);
            Frames(1);
            break;
        }
        case K::Type:
            if (!events.Focused()) throw ScriptError(c.line, "no field is being edited");
            events.TextInput(c.text);
            Frames(1);
            break;
        case K::Host:
            if (!_shell.hooks.OnHostMessage) {
                throw ScriptError(c.line,
                                  "host messages are not available: no host bridge in this app");
            }
            _shell.hooks.OnHostMessage(c.text, c.argument);
            break;
        case K::Mic:
            Mic(c);
            break;
        case K::Snapshot:
            Snapshot(c.text);
            break;
        case K::DumpTree:
            DumpTreeTo(c.text);
            break;
        case K::ExpectText:
            if (!VisibleTextContains(_shell.GetCanvas(), c.text)) {
                throw ScriptError(c.line,
                                  "no visible text contains \"" + c.text + "\"" + ShownTexts());
            }
            break;
        case K::ExpectNoText:
            if (VisibleTextContains(_shell.GetCanvas(), c.text)) {
                throw ScriptError(c.line, "a visible text contains \"" + c.text + "\"");
            }
            break;
        case K::WaitMotion:
            WaitMotion(c);
            break;
        case K::WaitText:
            WaitText(c);
            break;
        case K::WaitMatch:
            WaitMatch(c);
            break;
        case K::WaitFile:
            WaitFile(c);
            break;
        case K::ClockJump:
            if (!_shell.Options().virtualClock) throw ScriptError(c.line, "clock-jump needs --clock virtual");
            _shell.JumpClock(c.seconds);
            break;
    }
}

}  // namespace engine
