// tray-watcher: the desktop tray's part on a session bus, for tests of the app's tray icon.
//   tray-watcher serve [--no-host] FILE   be the watcher; each icon that registers: a line in FILE
//   tray-watcher menu SERVICE             print the icon's menu (see TrayWatcher::Render)
//   tray-watcher click SERVICE LABEL...   click the line these labels lead to
//   tray-watcher activate SERVICE         click the icon itself
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/host/TrayWatcher.h"

using engine::test::TrayWatcher;

namespace {

int Serve(bool withHost, const std::string& file) {
    TrayWatcher watcher(withHost ? TrayWatcher::Mode::Serve : TrayWatcher::Mode::ServeWithoutHost);
    if (!watcher.WaitOwned()) {
        std::fprintf(stderr, "tray-watcher: the watcher's name is taken\n");
        return 1;
    }
    bool stop = false;
    const auto quit = [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, quit, &stop);
    g_unix_signal_add(SIGINT, quit, &stop);
    size_t written = 0;
    std::ofstream out(file, std::ios::app);
    out << "ready\n" << std::flush;
    while (!stop) {
        g_main_context_iteration(nullptr, TRUE);
        for (; written < watcher.Registered().size(); ++written) {
            out << watcher.Registered()[written] << '\n' << std::flush;
        }
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tray-watcher serve [--no-host] FILE | menu SERVICE | click SERVICE LABEL... | "
                 "activate SERVICE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    const std::string& command = args[0];
    if (command == "serve") return Serve(args[1] != "--no-host", args.back());
    TrayWatcher client(TrayWatcher::Mode::Client);
    if (command == "activate") return client.Activate(args[1]) ? 0 : 1;
    const auto menu = client.ReadMenu(args[1]);
    if (!menu) return 1;
    if (command == "menu") {
        std::fputs(TrayWatcher::Render(*menu).c_str(), stdout);
        return 0;
    }
    if (command != "click" || args.size() < 3) return Usage();
    const auto* line = TrayWatcher::Find(*menu, {args.begin() + 2, args.end()});
    if (!line) {
        std::fprintf(stderr, "tray-watcher: no such line in the menu:\n%s", TrayWatcher::Render(*menu).c_str());
        return 1;
    }
    return client.Click(args[1], line->id) ? 0 : 1;
}
