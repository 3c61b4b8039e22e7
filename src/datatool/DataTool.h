#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "src/core/Settings.h"
#include "src/datatool/Args.h"

namespace KeltoProject::DataTool {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// One command of kelto-data. `run` returns the exit status; it throws UsageError for a wrong
// command line and any other exception for a failure (reported as "kelto-data NAME: message",
// exit 1).
struct Command {
    std::string name;
    std::string usage;    // the words after the name, e.g. "[--key-string K | --settings F] FILE"
    std::string summary;  // one line for --help
    std::function<int(Args&, Io&)> run;
    // It changes the store: while the app runs on the folder, the app runs it (RunningApp.h).
    bool toRunningApp = false;
};

// Every command, in the order --help lists them.
const std::vector<Command>& Commands();

// The whole tool: `words` are the arguments after the program name. Every command takes
// --data-dir D (the app's data folder; without it, the app's own).
int Run(const std::vector<std::string>& words, Io& io);

// Settings of --settings F, or of the app's own settings file; never creates one.
Settings LoadSettings(Args& args);

enum class KeyUse { UserData, ServerSecret };
// Where the key string comes from: --key-string K or --settings F (neither: the app's settings).
struct KeyOptions {
    std::optional<std::string> keyString;
    std::optional<std::string> settingsFile;
};
// Takes both options out of `args`; throws UsageError when both are given. Take them before
// checking the positional words, so a wrong command line is reported before any file is read.
KeyOptions TakeKeyOptions(Args& args);
// The key string of --key-string K, or the right key of the settings (see LoadSettings).
std::string ResolveKeyString(const KeyOptions& options, KeyUse use);
std::string ResolveKeyString(Args& args, KeyUse use);

}  // namespace KeltoProject::DataTool
