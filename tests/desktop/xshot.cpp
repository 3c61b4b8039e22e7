// kelto-xshot FILE.png: the X screen of $DISPLAY as a picture, for looking at the desktop
// companion by eye.
// kelto-xshot --pixel WINDOW X Y...: the colour of each point of that window (its own
// coordinates) as #RRGGBB, one a line, for tests that check what a window shows.
// kelto-xshot --close WINDOW: what a window manager sends when its close button is pressed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/desktop/X11Probe.h"

namespace {

int PrintPixels(Display* d, int argc, char** argv) {
    const Window window = Window(std::strtoul(argv[2], nullptr, 0));
    for (int i = 3; i + 1 < argc; i += 2) {
        XImage* image = XGetImage(d, window, std::atoi(argv[i]), std::atoi(argv[i + 1]), 1, 1,
                                  AllPlanes, ZPixmap);
        if (!image) {
            std::fprintf(stderr, "kelto-xshot: no pixel at %s %s\n", argv[i], argv[i + 1]);
            return 1;
        }
        std::printf("#%06lX\n", XGetPixel(image, 0, 0) & 0xffffffUL);
        XDestroyImage(image);
    }
    return 0;
}

// WM_DELETE_WINDOW, as a window manager sends it to a window that takes part in the protocol.
int Close(Display* d, const char* window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(std::strtoul(window, nullptr, 0));
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync(d, False);
    return sent ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--close") {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return 1;
        const int status = Close(d, argv[2]);
        XCloseDisplay(d);
        return status;
    }
    const bool pixels = argc >= 5 && argc % 2 == 1 && std::string(argv[1]) == "--pixel";
    if (argc != 2 && !pixels) {
        std::fprintf(stderr, "usage: kelto-xshot FILE.png | --pixel WINDOW X Y [X Y...] | --close WINDOW\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kelto-xshot: no X display\n");
        return 1;
    }
    const bool ok = pixels ? PrintPixels(d, argc, argv) == 0 : kelto_test::ScreenShot(d, argv[1]);
    XCloseDisplay(d);
    return ok ? 0 : 1;
}
