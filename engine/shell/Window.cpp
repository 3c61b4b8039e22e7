/*
 * Wraps an SDL window that feeds input to an attached canvas and copies rendered frames to the
 * screen. PollEvents translates mouse, key and text events into canvas events, while Present
 * copies pixels into the window's surface. Mouse positions and sizes come in window units and
 * frames in pixels, and the two can differ on high-density displays. _needsRepaint links both
 * halves: events that spoil the picture set it, and a completed Present clears it.
 */
#include "engine/shell/Window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"

namespace engine {

namespace {

constexpr float kAspect = 1170.0f / 540.0f;  // a phone held upright

// Fits a phone-shaped window into the usable screen height (about 540 x 1170 on 1080p).
void DefaultSize(int& width, int& height) {
    // These values stay in place if SDL cannot report the usable area. A usable height of 1080
    // gives a window 1040 high and about 480 wide; the lower limit of 480 gives a width of 221.
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::clamp(usable.h - 40, 480, 1170);
    width = int(float(height) / kAspect);
}

// Keys without a counterpart give nullopt and are ignored. Backspace is missing here because
// HandleKey deals with it first.
std::optional<ui::Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return ui::Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ui::Key::Enter;
        case SDLK_LEFT:
            return ui::Key::Left;
        case SDLK_RIGHT:
            return ui::Key::Right;
        case SDLK_UP:
            return ui::Key::Up;
        case SDLK_DOWN:
            return ui::Key::Down;
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return ui::Key(int(ui::Key::F1) + (code - SDLK_F1));
    if (code >= SDLK_a && code <= SDLK_z) return ui::LetterKey(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return ui::DigitKey(code - SDLK_0);
    // SDL numbers keypad 0 after keypad 9, so it cannot be part of the range below.
    if (code == SDLK_KP_0) return ui::Key::Digit0;
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return ui::DigitKey(1 + (code - SDLK_KP_1));
    return std::nullopt;
}

}  // namespace

Window::Window(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // Zero is what the shell passes for an unset size; if either side is missing, both are
    // replaced.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    _window = SDL_CreateWindow("青岚", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Frames go straight into the window's own surface, and only the rows that changed are
    // sent to the display: no texture upload and no GL pass over the whole window per frame.
    // X11 has a surface of its own (shared memory); elsewhere SDL backs it with a texture.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!SDL_GetWindowSurface(_window))
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_StopTextInput();  // on only while a field is being edited
    RefreshSize();
}

Window::~Window() {
    // Clears the callback that captures this window, so the canvas cannot call into a destroyed
    // object. A repeated Detach does nothing.
    Detach();
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps a plain pointer, so the canvas must outlive the attachment or be detached first. The
// canvas's single focus callback now belongs to this window.
void Window::Attach(ui::Canvas& canvas) {
    _canvas = &canvas;
    _canvas->Events().OnFocusChanged = [this](ui::InputField* field) { OnFocus(field); };
}

void Window::Detach() {
    if (_canvas) _canvas->Events().OnFocusChanged = nullptr;
    _canvas = nullptr;
}

void Window::RefreshSize() {
    SDL_GetWindowSize(_window, &_width, &_height);
    // The surface is what frames are drawn for; a new size gives a new one.
    if (SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
        _pixelWidth = surface->w;
        _pixelHeight = surface->h;
    }
    _needsRepaint = true;
}

// Both axes use the scale of the width, as the canvas has a fixed width and a height that follows
// the screen. In a window 540 wide, 270 becomes half of kWidth.
float Window::ToCanvas(int windowCoordinate) const {
    return float(windowCoordinate) * ui::Canvas::kWidth / float(std::max(_width, 1));
}

void Window::OnFocus(ui::InputField* field) {
    if (!field) {
        SDL_StopTextInput();
        return;
    }
    // The IME's candidate box goes beside the field being edited.
    const ui::Rect r = field->Owner().WorldRect();
    // The inverse of ToCanvas, because SDL expects the rectangle in window units.
    const float toWindow = float(_width) / ui::Canvas::kWidth;
    SDL_Rect box{int(r.x * toWindow), int(r.y * toWindow), int(r.width * toWindow),
                 int(r.height * toWindow)};
    SDL_SetTextInputRect(&box);
    SDL_StartTextInput();
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // The shake advances once per poll, so it moves only while the window loop is polling this
    // window.
    _shake.Step(_window);
}

void Window::Shake(double seconds) {
    _shake.Start(_window, seconds);
}

void Window::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                _needsRepaint = true;
            }
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key);
            break;
        case SDL_TEXTINPUT:
            if (_canvas) _canvas->Events().TextInput(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (_canvas && e.button.button == SDL_BUTTON_LEFT) {
                // Remembers that a press began here: moves and releases are passed on only after
                // it, so hovering sends nothing and the canvas gets no release without a press.
                _mouseDown = true;
                _canvas->Events().PointerDown({ToCanvas(e.button.x), ToCanvas(e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (_canvas && _mouseDown)
                _canvas->Events().PointerMove({ToCanvas(e.motion.x), ToCanvas(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (_canvas && _mouseDown && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = false;
                _canvas->Events().PointerUp({ToCanvas(e.button.x), ToCanvas(e.button.y)});
            }
            break;
        default:
            break;
    }
}

void Window::HandleKey(const SDL_KeyboardEvent& key) {
    if (!_canvas) return;
    auto& events = _canvas->Events();
    if (key.keysym.sym == SDLK_BACKSPACE) {
        // Backspace deletes while typing (held, it repeats), and is the back key otherwise.
        if (events.Focused()) {
            events.KeyDown(ui::Key::Backspace);
        } else if (!key.repeat) {
            events.KeyDown(ui::Key::Back);
        }
        return;
    }
    // Held keys act once; Backspace in a focused field has already been handled above.
    if (key.repeat) return;
    if (const auto k = KeyOf(key.keysym.sym)) events.KeyDown(*k);
}

void Window::SetShown(bool shown) {
    if (shown) {
        SDL_ShowWindow(_window);
        // The frame loop draws only on change, so without this flag an unchanged canvas would not
        // be presented again after showing.
        _needsRepaint = true;
    } else {
        SDL_HideWindow(_window);
    }
}

// The shell uses this to skip drawing and to lower its frame rate.
bool Window::IsShowing() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// Copies either the changed rectangle or, when that is not enough, everything. A null rectangle, a
// pending repaint or a size mismatch leads to the full copy.
void Window::Present(const Texture& frame, const SDL_Rect* changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) return;
    // The area that both surface and frame cover. With a frame 540 wide and a surface 600 wide,
    // only 540 columns are copied, so neither buffer is overrun.
    const SDL_Rect all{0, 0, std::min(surface->w, frame.Width()),
                       std::min(surface->h, frame.Height())};
    const bool whole =
        !changed || _needsRepaint || surface->w != frame.Width() || surface->h != frame.Height();
    SDL_Rect r = all;
    // A changed rectangle wholly outside the common area leaves nothing to copy.
    if (!whole && !SDL_IntersectRect(changed, &all, &r)) return;
    if (r.w <= 0 || r.h <= 0) return;
    // Returning here leaves _needsRepaint as it was, so a pending repaint is tried again next
    // frame.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (whole && (surface->w != frame.Width() || surface->h != frame.Height())) {
        SDL_FillRect(surface, nullptr, 0);  // mid-resize: what the frame does not reach
    }
    // Stride and pitch are in bytes, while the rectangle is in pixels; a frame pixel takes 4
    // bytes.
    const auto* from = reinterpret_cast<const uint8_t*>(frame.Pixels()) +
                       size_t(r.y) * size_t(frame.Stride()) + size_t(r.x) * 4;
    auto* to = static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * size_t(surface->pitch) +
               size_t(r.x) * surface->format->BytesPerPixel;
    // Cairo's ARGB32 in native byte order is SDL's ARGB8888; the frame is opaque, so an XRGB
    // surface takes the same bytes.
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // Copied row by row because the frame's stride and the surface's pitch may differ.
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(to + size_t(y) * size_t(surface->pitch),
                        from + size_t(y) * size_t(frame.Stride()), size_t(r.w) * 4);
        }
    } else {
        // Other surface layouts, such as 16-bit ones, need each pixel converted.
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, frame.Stride(), format, to,
                          surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(_window, &r, 1);
    _needsRepaint = false;
}

}  // namespace engine
