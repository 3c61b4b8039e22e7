#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"

namespace engine {

// What the shell reads from the command line. Options it does not know are kept, in order, for
// the app (`--data-dir D`, `--server URL`, ...).
struct ShellOptions {
    bool headless = false;
    std::string script;       // path of the headless script
    std::string snapshotDir;  // where snapshots and dump-tree files go; "" = current folder
    // Output size in pixels; unset = the window default (or 1080x2340 headless).
    std::optional<int> width, height;
    // The window opens where it was left, and its size and place go to the preferences.
    bool rememberWindow = false;
    // The window opens hidden (the app runs from the tray until it is shown).
    bool startHidden = false;
    bool virtualClock = false;
    std::optional<DateTime> now;  // local wall-clock start time of the virtual clock
    std::vector<std::string> appArgs;

    // Throws std::invalid_argument with a message for the user on a bad or missing value.
    static ShellOptions Parse(int argc, const char* const* argv);
    static ShellOptions Parse(const std::vector<std::string>& args);
};

// "1080x2340" -> width and height; throws std::invalid_argument.
void ParseSize(const std::string& text, int& width, int& height);
// "2025-03-05T10:30:00" (seconds optional) as local time; throws std::invalid_argument.
DateTime ParseLocalDateTime(const std::string& text);

}  // namespace engine
