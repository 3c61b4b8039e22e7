/*
 * Talks to the X server directly about a window SDL owns. Calls that take a window go through
 * X11Info for SDL's own display connection and the window's id, and give up when it is no X11
 * window. The two questions that need no window open a connection of their own and close it again.
 * Nothing here keeps state between calls.
 */
#include "engine/shell/X11Window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads the version to know which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

unsigned long X11Window::CompositedVisual() {
    // Owned by the pointer, so each return below closes the connection.
    const std::unique_ptr<Display, DisplayCloser> owner(XOpenDisplay(nullptr));
    Display* display = owner.get();
    if (!display) return 0;
    const int screen = DefaultScreen(display);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screen);
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) == None) {
        return 0;
    }
    XVisualInfo info;
    if (!XMatchVisualInfo(display, screen, 32, TrueColor, &info)) return 0;
    return info.visualid;
}

bool X11Window::DisplayAvailable() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int eventBase = 0, errorBase = 0;
    const bool shape = XShapeQueryExtension(display, &eventBase, &errorBase);
    XCloseDisplay(display);
    return shape;
}

bool X11Window::Apply(SDL_Window* window, const WindowShape& shape, bool bounding) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return false;
    std::vector<XRectangle> rects;
    rects.reserve(shape.Boxes().size());
    for (const auto& b : shape.Boxes()) {
        rects.push_back({short(b.x), short(b.y), static_cast<unsigned short>(b.width),
                         static_cast<unsigned short>(b.height)});
    }
    if (rects.empty()) rects.push_back({0, 0, 1, 1});
    // The input shape is set in either case; only the bounding shape is optional.
    for (int kind : {ShapeBounding, ShapeInput}) {
        if (kind == ShapeBounding && !bounding) continue;
        // YXSorted is a promise to the server about the order of the rectangles.
        // WindowShape::Trace yields them by y, then x, so they must not be reordered on the way
        // here.
        XShapeCombineRectangles(info.info.x11.display, info.info.x11.window, kind, 0, 0,
                                rects.data(), int(rects.size()), ShapeSet, YXSorted);
    }
    // Xlib buffers requests; without the flush the new shape could wait until something else sends
    // them.
    XFlush(info.info.x11.display);
    return true;
}

bool X11Window::Undecorate(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return false;
    // SDL sets these only when a window manager has made the atom; a later one must see them too.
    Display* display = info.info.x11.display;
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so a 32-bit type
    // would be misread.
    const long value[5] = {2 /* decorations field */, 0, 0 /* no decorations */, 0, 0};
    XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 5);
    XFlush(display);
    return true;
}

std::optional<bool> X11Window::WheelWithControl(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // X11 reports a vertical wheel turn as a press of button 4 or 5. Other events give nullopt,
    // which is distinct from false, a wheel turn without Ctrl.
    if (x.type != ButtonPress || (x.xbutton.button != 4 && x.xbutton.button != 5)) {
        return std::nullopt;
    }
    if (x.xbutton.window != WindowId(window)) return std::nullopt;
    return (x.xbutton.state & ControlMask) != 0;
}

bool X11Window::PointerOnScreen(SDL_Window* window, int& x, int& y) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return false;
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    // x and y receive the position relative to the root window; the one relative to this window is
    // dropped. The result is false when the pointer is on another X screen.
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &x, &y, &wx,
                         &wy, &mask);
}

unsigned long X11Window::WindowId(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, info) ? info.info.x11.window : 0;
}

}  // namespace engine
