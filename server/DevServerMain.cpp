/*
 * Turns a command line into a running server, or into a check of its files. RunDevServerMain
 * parses the arguments into Options and hands them to Run, which either calls Check or loads
 * settings and config, picks the database path, binds and serves. Failures travel as exceptions up
 * to RunDevServerMain, where their type decides the exit status. Stop signals are blocked before
 * the server is built, because threads inherit the mask of the thread that starts them.
 */
#include "server/DevServerMain.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/base/DataDirectory.h"
#include "server/DevServer.h"
#include "src/core/GameInfo.h"

namespace KeltoProject::DevServer {
namespace {

// Goes to standard output for --help and to standard error after a wrong command line. The
// defaults are written out by hand: 8765 stands in Options, 16 and both 10s in ServerConfig, so a
// change there needs one here.
constexpr const char* Usage =
    "usage: kelto-devserver [--port N] [--settings FILE] [--db FILE] [--config FILE]\n"
    "                       [--voice-log FILE] [--check-config]\n"
    "  --port N         port on 127.0.0.1 (default 8765; 0 = any free port)\n"
    "  --settings FILE  the app's settings.json (SERVER_ACCESS_SECRET must match the app's)\n"
    "  --db FILE        SQLite database of received feedback\n"
    "  --config FILE    JSON: version record, weather, scripted voice replies, static folder\n"
    "  --voice-log FILE each voice request as a JSON line (fields, WAV size and format)\n"
    "  --check-config   read the settings (when given) and the config, say whether the server\n"
    "                   could start with them, and exit (0: it could, 1: it could not)\n"
    "config keys: version {version, description, package (file in staticDir/packages/: a .deb\n"
    "  for the desktop app, which picks its package by that name), time,\n"
    "  state, downloadUrl}, weather {City, Weather, Wind, WindPower, HighTemp, LowTemp},\n"
    "  voiceReplies [SpeechReqItem (time: seconds or \"+1d 15:00\"; delay: seconds) |\n"
    "  {code, data}], recognizer {command [program, arguments...: the WAV file's path is\n"
    "  added last, the transcript read from its standard output], seconds (10)} for voice\n"
    "  requests once no scripted reply is left, voiceLog, staticDir, packageBytesPerSecond,\n"
    "  maxBodyBytes, testRoutes,\n"
    "  fixedServerTime, maxConnectionsPerAddress (16), requestSeconds (10: headers and body)\n";

struct Options {
    int port = 8765;
    std::optional<std::string> settings;
    std::optional<std::string> db;
    std::optional<std::string> config;
    std::optional<std::string> voiceLog;
    bool checkOnly = false;
};

// Nothing returned means help was asked for, which is no error. Arguments are taken left to right,
// so a repeated option keeps its last value.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return std::nullopt;
        if (arg == "--check-config") {
            o.checkOnly = true;
            continue;
        }
        // From here on an option consumes the next argument whatever it looks like: "--db --help"
        // names a file "--help".
        if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--port") {
            size_t used = 0;
            try {
                o.port = std::stoi(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // "80x" converts 2 of its 3 characters, and "70000" converts fully but is out of
            // range; both are refused.
            if (used != value.size() || o.port < 0 || o.port > 65535) {
                throw std::invalid_argument("--port must be 0..65535");
            }
        } else if (arg == "--settings") {
            o.settings = value;
        } else if (arg == "--db") {
            o.db = value;
        } else if (arg == "--config") {
            o.config = value;
        } else if (arg == "--voice-log") {
            o.voiceLog = value;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return o;
}

// What a service manager runs before starting the server: the files are read as a start
// would read them, and nothing is made or opened for writing.
int Check(const Options& o) {
    if (o.settings) Settings::Load(*o.settings);
    if (o.config) ServerConfig::Load(*o.config);
    std::cout << "kelto-devserver: the settings and config can be used\n";
    return 0;
}

int Run(const Options& o) {
    if (o.checkOnly) return Check(o);
    // An explicit settings file must exist; the default one is made on first run, as the app does.
    const Settings settings =
        o.settings ? Settings::Load(*o.settings)
                   : Settings::LoadOrCreate(Settings::DefaultPath(), engine::DataDirectory::Path(),
                                            GameInfo::KeyedDataFiles());
    ServerConfig config = o.config ? ServerConfig::Load(*o.config) : ServerConfig::Defaults();
    // Replaces the config's path and, unlike that one, is taken as given, relative to the working
    // directory.
    if (o.voiceLog) config.voiceLog = *o.voiceLog;
    std::filesystem::path db;
    if (o.db) {
        db = *o.db;
    } else {
        engine::DataDirectory::Ensure();
        db = engine::DataDirectory::Path() / "devserver.db";
    }

    // Signals are taken by one thread with sigwait, so stopping runs outside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to precede the start of other threads: one with these signals unblocked could receive
    // them, and the default action ends the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    DevServer server(settings, config, db);
    // With --port 0 the number is known only after binding, so the returned port is printed, and
    // flushed before Run blocks.
    const int port = server.Bind(o.port);
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;

    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
    server.Run();
    // Run also ends when listening fails; wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // After an ordinary stop the waiter has already taken its signal, and the extra SIGTERM stays
    // blocked instead of ending the process. The join must come before signals and server go out
    // of scope, as the waiter uses both by reference.
    waiter.join();
    return 0;
}

}  // namespace

int RunDevServerMain(int argc, char** argv) {
    try {
        const auto options = Parse(argc, argv);
        if (!options) {
            std::cout << Usage;
            return 0;
        }
        return Run(*options);
    } catch (const std::invalid_argument& e) {
        // Caught ahead of its base std::exception, or a wrong command line would end in status 1
        // without the usage text.
        std::cerr << "kelto-devserver: " << e.what() << "\n" << Usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kelto-devserver: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace KeltoProject::DevServer
