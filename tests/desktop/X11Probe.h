#pragma once

// Looks at an X server from outside, as a window manager or a user's tools would: an X server
// of the test's own (Xvfb), window properties, shapes, the pointer (through xdotool), and the
// screen as a PNG.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Handles.h"

namespace kelto_test {

inline bool ToolExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb of our own on a display number it picks itself (tests run side by side); DISPLAY
// points at it while it lives.
class XServer {
  public:
    XServer(int width = 1280, int height = 800) {
        if (!ToolExists("Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // A test killed by a time-out takes its server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fd = std::to_string(fds[1]);
            if (!freopen("/dev/null", "w", stderr)) _exit(127);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it is ready for clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) {
            _name = ":" + number;
            _display = XOpenDisplay(_name.c_str());
        }
        if (_display) {
            setenv("DISPLAY", _name.c_str(), 1);
        } else {
            Kill();
        }
    }
    ~XServer() {
        if (_display) XCloseDisplay(_display);
        Kill();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    explicit operator bool() const { return _display != nullptr; }
    Display* display() const { return _display; }
    const std::string& Name() const { return _name; }

  private:
    void Kill() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }
    pid_t _pid = -1;
    Display* _display = nullptr;
    std::string _name;
};

// Keeps every library loaded now from being unloaded later (SDL and GLib unload what they opened
// themselves when they stop), so a leak checker still knows whose memory it finds at exit.
inline void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

inline std::vector<std::string> AtomList(Display* d, Window w, const char* property) {
    std::vector<std::string> names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(d, atoms[i]);
            names.emplace_back(name);
            XFree(name);
        }
        XFree(data);
    }
    return names;
}

// The decorations field of the Motif hints; -1 when the window has none.
inline long MotifDecorations(Display* d, Window w) {
    const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long result = -1;
    if (XGetWindowProperty(d, w, hints, 0, 5, False, hints, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const long* v = reinterpret_cast<const long*>(data);
        if (count >= 3 && (v[0] & 2)) result = v[2];
        XFree(data);
    }
    return result;
}

inline std::vector<XRectangle> ShapeRects(Display* d, Window w, int kind) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, kind, &count, &ordering);
    std::vector<XRectangle> out(rects, rects + count);
    if (rects) XFree(rects);
    return out;
}

// True when (x, y) of the window's own frame lies in one of the shape's rectangles.
inline bool InShape(const std::vector<XRectangle>& rects, int x, int y) {
    for (const auto& r : rects) {
        if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) return true;
    }
    return false;
}

// Announces a compositor on screen 0 the way one does, by owning `_NET_WM_CM_S0` (with a small
// window of the test's own), for as long as it lives; it blends nothing.
class CompositorSelection {
  public:
    explicit CompositorSelection(Display* d) : _display(d) {
        _owner = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False), _owner, CurrentTime);
        XSync(d, False);
    }
    ~CompositorSelection() {
        XDestroyWindow(_display, _owner);
        XSync(_display, False);
    }
    CompositorSelection(const CompositorSelection&) = delete;
    CompositorSelection& operator=(const CompositorSelection&) = delete;

  private:
    Display* _display;
    Window _owner = 0;
};

// Whether the window's bounding shape was set (an unshaped window is its whole rectangle).
inline bool BoundingShaped(Display* d, Window w) {
    Bool bounding = False, clip = False;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned int width = 0, height = 0, cw = 0, ch = 0;
    XShapeQueryExtents(d, w, &bounding, &x, &y, &width, &height, &clip, &cx, &cy, &cw, &ch);
    return bounding;
}

// One pixel of a window as the server holds it (all its depth's bits, alpha too at depth 32).
inline unsigned long WindowPixel(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

// What a window holds in the rectangle (all of it on the screen), as cairo's ARGB32: a
// 32-bit window's own alpha and premultiplied colour; a 24-bit one's pixels made opaque.
inline engine::SurfacePtr WindowPicture(Display* d, Window w, int x, int y, int width, int height) {
    XWindowAttributes attributes;
    XGetWindowAttributes(d, w, &attributes);
    engine::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    XImage* image = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return picture;
    const uint32_t opaque = attributes.depth == 32 ? 0 : 0xff000000;
    unsigned char* pixels = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + row * stride);
        for (int col = 0; col < width; ++col)
            out[col] = uint32_t(XGetPixel(image, col, row)) | opaque;
    }
    cairo_surface_mark_dirty(picture.get());
    XDestroyImage(image);
    return picture;
}

// Runs xdotool with the arguments (pointer moves and clicks go through XTEST, as a user's).
inline bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// The whole screen as a PNG (what a person would see; shaped windows cut out).
inline bool ScreenShot(Display* d, const std::filesystem::path& file) {
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    XGetWindowAttributes(d, root, &attributes);
    XImage* image = XGetImage(d, root, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const engine::SurfacePtr owner(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height));
    cairo_surface_t* surface = owner.get();
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < attributes.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < attributes.width; ++x) row[x] = uint32_t(XGetPixel(image, x, y));
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    XDestroyImage(image);
    return ok;
}

}  // namespace kelto_test
