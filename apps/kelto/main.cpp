// kelto: the app, in a window or headless (--headless --script S).
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/shell/Shell.h"
#include "engine/shell/ShellOptions.h"
#include "engine/shell/X11Window.h"
#include "src/app/AppOptions.h"
#include "src/app/DeepLinkSocket.h"
#include "src/app/KeltoApp.h"
#include "src/app/StartFailurePage.h"
#include "src/core/AppSocket.h"

using namespace KeltoProject::App;
using KeltoProject::Commons::AppSocket;

int main(int argc, char** argv) {
    engine::KeepNewFilesPrivate();
    engine::ShellOptions shellOptions;
    AppOptions options;
    try {
        shellOptions = engine::ShellOptions::Parse(argc, argv);
        options = AppOptions::Parse(shellOptions.appArgs);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "kelto: %s\n%s", e.what(), AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    // She stands on an X11 desktop only (a shaped window); headless runs need none.
    if (options.desktopCompanion && !shellOptions.headless &&
        !engine::X11Window::DisplayAvailable()) {
        std::fprintf(stderr,
                     "kelto: --desktop-companion needs an X11 display (DISPLAY is unset or "
                     "unreachable; on Wayland it needs XWayland)\n");
        return 2;
    }
    const bool windowed = !shellOptions.headless;
    const engine::ShellOptions failureOptions = shellOptions;
    try {
        KeltoApp app(options);
        app.Prepare();
        shellOptions.rememberWindow = true;  // the data folder is there now
        shellOptions.startHidden = options.background;
        // A running app takes the link over, and a start from the menu brings its window up;
        // this one has nothing more to do.
        const auto socket = DeepLinkSocket::DefaultPath(engine::DataDirectory::Path());
        const auto showRunning = [&socket] { return AppSocket::Ask(socket, AppSocket::kShow, 5) == "ok"; };
        if (!options.deeplink.empty() && DeepLinkSocket::SendToRunning(socket, options.deeplink)) {
            if (windowed) showRunning();
            return 0;
        }
        if (windowed && showRunning()) return 0;
        return engine::RunShell(std::move(shellOptions), [&app](engine::Shell& shell) { app.Build(shell); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelto: %s\n", e.what());
        // A window user may never see the terminal: the reason goes into the window too.
        if (windowed) {
            const std::string reason = e.what();
            engine::RunShell(failureOptions,
                             [&reason](engine::Shell& shell) { BuildStartFailurePage(shell, reason); });
        }
        return 1;
    }
}
