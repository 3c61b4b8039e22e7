// kelto-xshot FILE.png: the X screen of $DISPLAY as a picture, for looking at the desktop
// companion by eye.
// kelto-xshot --pixel WINDOW X Y...: the colour of each point of that window (its own
// coordinates) as #RRGGBB, one a line, for tests that check what a window shows.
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

}  // namespace

int main(int argc, char** argv) {
    const bool pixels = argc >= 5 && argc % 2 == 1 && std::string(argv[1]) == "--pixel";
    if (argc != 2 && !pixels) {
        std::fprintf(stderr, "usage: kelto-xshot FILE.png | --pixel WINDOW X Y [X Y...]\n");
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
