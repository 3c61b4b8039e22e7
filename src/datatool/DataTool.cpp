/*
 * Turns the command line into one command's run and an exit status. Run takes the data folder and
 * the command name off the words, finds the name in the command table, and then either hands the
 * command to the running app or calls it here. A wrong command line ends in status 2, another
 * standard exception in 1, and otherwise the command's own status is returned. The helpers at the
 * end, called by the commands, take the settings and key options out of the same Args.
 */
#include "src/datatool/DataTool.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "engine/base/DataDirectory.h"
#include "src/core/GameInfo.h"
#include "src/datatool/RunningApp.h"
#include "src/datatool/StoreSession.h"

namespace KeltoProject::DataTool {
namespace {

void PrintHelp(std::ostream& out) {
    out << "kelto-data — the app's files from the terminal\n\nusage:\n";
    for (const auto& c : Commands()) {
        out << "  kelto-data " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
    }
    out << "\nEvery command takes --data-dir D (default: the app's own data folder).\n";
}

}  // namespace

int Run(const std::vector<std::string>& words, Io& io) {
    Args args(words);
    std::string name;
    try {
        // The folder is set before any command runs, because the settings check asks
        // DataDirectory::Path() later.
        if (auto dir = args.TakeOption("--data-dir")) engine::DataDirectory::SetPath(*dir);
        name = args.TakeFront();
    } catch (const UsageError& e) {
        io.err << "kelto-data: " << e.what() << "\n";
        return 2;
    }
    if (name.empty() || name == "--help" || name == "-h" || name == "help") {
        // A missing name is a wrong command line: help goes to the error stream with status 2.
        // Help that was asked for goes to standard output with 0.
        PrintHelp(name.empty() ? io.err : io.out);
        return name.empty() ? 2 : 0;
    }
    const auto& commands = Commands();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const Command& c) { return c.name == name; });
    if (it == commands.end()) {
        io.err << "kelto-data: unknown command " << name << " (see kelto-data --help)\n";
        return 2;
    }
    try {
        if (args.TakeFlag("--help")) {
            io.out << "usage: kelto-data " << it->name << " " << it->usage << "\n";
            return 0;
        }
        // While the app runs on the folder, it makes the change with its own store.
        if (it->toRunningApp && !InApp::Current()) {
            // The handed words start with the command's name, as Run expects them; --data-dir has
            // already been taken out.
            std::vector<std::string> handed{it->name};
            handed.insert(handed.end(), args.Rest().begin(), args.Rest().end());
            // Without a status the command goes on to run in this process.
            if (const auto status = HandToRunningApp(handed, io)) return *status;
        }
        return it->run(args, io);
    } catch (const UsageError& e) {
        io.err << "kelto-data " << it->name << ": " << e.what() << "\nusage: kelto-data "
               << it->name << " " << it->usage << "\n";
        return 2;
    } catch (const std::exception& e) {
        io.err << "kelto-data " << it->name << ": " << e.what() << "\n";
        return 1;
    }
}

namespace {

Settings LoadPresentSettings(const std::filesystem::path& file) {
    // On a machine where the app never ran there are no keys to lose: say what to do instead.
    if (!std::filesystem::exists(file) && GameInfo::KeyedDataFiles().empty()) {
        throw SettingsError("there is no settings file " + file.string() + " and no data in " +
                            engine::DataDirectory::Path().string() +
                            " yet: start kelto once (it makes both), or give --settings");
    }
    // Also reached when the file is missing but keyed data files exist, so this check has to come
    // before Load.
    Settings::RequirePresent(file, engine::DataDirectory::Path());
    return Settings::Load(file);
}

}  // namespace

Settings LoadSettings(Args& args) {
    const auto file = args.TakeOption("--settings");
    return LoadPresentSettings(file ? FromCaller(*file) : Settings::DefaultPath());
}

KeyOptions TakeKeyOptions(Args& args) {
    KeyOptions options{args.TakeOption("--key-string"), args.TakeOption("--settings")};
    // Both options are already out of `args` here, so neither is left among the positional words.
    if (options.keyString && options.settingsFile) {
        throw UsageError("give --key-string or --settings, not both");
    }
    return options;
}

std::string ResolveKeyString(const KeyOptions& options, KeyUse use) {
    // A given key string returns before any settings are looked at, so it works on a machine that
    // has no settings file.
    if (options.keyString) return *options.keyString;
    const Settings settings =
        LoadPresentSettings(options.settingsFile ? std::filesystem::path(*options.settingsFile)
                                                 : Settings::DefaultPath());
    return use == KeyUse::UserData ? settings.USER_DATA_KEY : settings.SERVER_ACCESS_SECRET;
}

std::string ResolveKeyString(Args& args, KeyUse use) {
    return ResolveKeyString(TakeKeyOptions(args), use);
}

}  // namespace KeltoProject::DataTool
