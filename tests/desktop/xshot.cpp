// kelto-xshot FILE.png: the X screen of $DISPLAY as a picture, for looking at the desktop
// companion by eye.
#include <cstdio>

#include "tests/desktop/X11Probe.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelto-xshot FILE.png\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "kelto-xshot: no X display\n");
        return 1;
    }
    const bool ok = kelto_test::ScreenShot(d, argv[1]);
    XCloseDisplay(d);
    return ok ? 0 : 1;
}
