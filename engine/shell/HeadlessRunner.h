#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/shell/Script.h"
#include "engine/ui/Geometry.h"

namespace engine {

class Shell;

// Plays a parsed script against a shell, frame by frame at 60 frames a second of app time:
//   wait S      round(S x 60) frames
//   tap         down, a frame, up, a frame (as a finger does it)
//   press, move, release, key   the event, then a frame
//   drag        down, a frame, then a move and a frame for each 1/60 s, up, a frame
//   host, mic, snapshot, dump-tree, expect-*   at once, no frame
// Snapshots and tree dumps go to the output folder (relative names); "mic" files are found
// beside the script.
class HeadlessRunner {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    HeadlessRunner(Shell& shell, std::filesystem::path outputDir, std::filesystem::path scriptDir);

    // Throws ScriptError for the first command that fails (an exception from the app during a
    // command counts as that command failing).
    void Run(const std::vector<ScriptCommand>& commands);

  private:
    void Execute(const ScriptCommand& command);
    void Frames(int count);
    void Wait(double seconds);
    void Tap(ui::Vec2 at);
    void Drag(ui::Vec2 from, ui::Vec2 to, double seconds);
    ui::Vec2 Target(const ScriptCommand& command) const;
    void Mic(const ScriptCommand& command);
    void WaitMotion(const ScriptCommand& command);
    void WaitText(const ScriptCommand& command);
    void WaitMatch(const ScriptCommand& command);
    void WaitUntil(const ScriptCommand& command, const std::function<bool()>& shown,
                   const std::string& what);
    void WaitFile(const ScriptCommand& command);
    void Snapshot(const std::string& name);
    void DumpTreeTo(const std::string& file);
    std::string ShownTexts() const;
    std::filesystem::path Output(const std::filesystem::path& file) const;

    Shell& _shell;
    std::filesystem::path _outputDir;
    std::filesystem::path _scriptDir;
};

}  // namespace engine
