/*
 * Arguments are read from left to right over the defaults of AppOptions. Flags are matched first;
 * anything else is split into a name and a value and then matched by name, and the first problem
 * ends the parse with an exception. A repeated option overwrites the earlier value. Options of the
 * usage text without a branch here, such as --headless, must be out of the list before the call.
 */
#include "src/app/AppOptions.h"

#include <stdexcept>

namespace KeltoProject::App {

const char* AppOptions::Usage() {
    return "usage: kelto [--headless --script S [--snapshot-dir O]] [--size WxH]\n"
           "             [--clock virtual [--now 2025-03-05T10:30:00]]\n"
           "             [--data-dir D] [--settings FILE] [--server URL]\n"
           "             [--host fake|desktop] [--host-log FILE] [--deeplink URL] [--seed N]\n"
           "             [--mic FILE.wav]\n"
           "             [--desktop-companion | --background]\n"
           "environment: KELTO_RESOURCES=DIR reads the art and tables from DIR instead of the\n"
           "             built-in resource folder\n";
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--desktop-companion") {
            o.desktopCompanion = true;
            continue;
        }
        if (arg == "--background") {
            o.background = true;
            continue;
        }
        std::string value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else {
            // Names are matched only later, so an unknown option in last place is reported as
            // lacking a value. The next argument is taken as it stands, even when it begins with
            // "--".
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            value = args[++i];
        }
        if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--settings") {
            o.settings = value;
        } else if (arg == "--server") {
            // The server root is joined with "/path": keep it without a trailing slash.
            std::string root = value;
            while (!root.empty() && root.back() == '/') root.pop_back();
            if (root.rfind("http://", 0) != 0 && root.rfind("https://", 0) != 0) {
                throw std::invalid_argument("--server needs an http:// or https:// URL");
            }
            o.server = root;
        } else if (arg == "--host") {
            if (value == "fake") {
                o.host = Host::Fake;
            } else if (value == "desktop") {
                o.host = Host::Desktop;
            } else {
                throw std::invalid_argument("--host is fake or desktop");
            }
        } else if (arg == "--host-log") {
            o.hostLog = value;
        } else if (arg == "--mic") {
            if (value.empty()) throw std::invalid_argument("--mic needs a WAV file");
            o.mic = value;
        } else if (arg == "--deeplink") {
            o.deeplink = value;
        } else if (arg == "--seed") {
            size_t used = 0;
            unsigned long n = 0;
            try {
                n = std::stoul(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // std::stoul is laxer than this option: it stops at the first non-digit, so "12x"
            // gives used 2 against a size of 3, and it wraps a negative number instead of failing.
            // The upper bound matters where unsigned long has 64 bits: 4294967296 would be cut to
            // 0 by the cast below.
            if (used != value.size() || value.empty() || value[0] == '-' || n > 0xffffffffUL) {
                throw std::invalid_argument("--seed needs a whole number");
            }
            o.seed = static_cast<unsigned>(n);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return o;
}

}  // namespace KeltoProject::App
