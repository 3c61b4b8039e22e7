#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KeltoProject::App {

// The app's own command-line options (the shell keeps those it does not know for us).
struct AppOptions {
    enum class Host { Desktop, Fake };

    std::optional<std::string> dataDir;   // --data-dir D
    std::optional<std::string> settings;  // --settings FILE
    std::optional<std::string> server;    // --server URL, instead of the built-in server root
    Host host = Host::Desktop;            // --host fake|desktop
    std::optional<std::string> hostLog;   // --host-log FILE (fake host)
    std::string deeplink;                 // --deeplink URL
    std::optional<unsigned> seed;         // --seed N: her choices of lines and motions repeat
    std::optional<std::string> mic;       // --mic FILE.wav: a virtual microphone hearing it
    bool desktopCompanion = false;        // --desktop-companion: start as 青岚 on the desktop
    bool background = false;              // --background: start with only the tray icon
    bool help = false;                    // --help

    // Throws std::invalid_argument with a message for the user.
    static AppOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace KeltoProject::App
