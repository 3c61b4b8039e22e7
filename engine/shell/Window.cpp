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

// One notch of the wheel in canvas units: two thirds of a schedule card, about one row of the
// date-time wheel, three lines of running text.
constexpr float kWheelNotch = 120;

// Fits a phone-shaped window into the usable screen height (about 480 x 1040 on 1080p).
void DefaultSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::clamp(usable.h - 40, Window::kMinimumHeight, 1170);
    width = int(float(height) / Window::kAspect);
}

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
        case SDLK_PAGEUP:
            return ui::Key::PageUp;
        case SDLK_PAGEDOWN:
            return ui::Key::PageDown;
        case SDLK_HOME:
            return ui::Key::Home;
        case SDLK_END:
            return ui::Key::End;
        case SDLK_TAB:
            return ui::Key::Tab;
        case SDLK_DELETE:
            return ui::Key::Delete;
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return ui::Key(int(ui::Key::F1) + (code - SDLK_F1));
    if (code >= SDLK_a && code <= SDLK_z) return ui::LetterKey(code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return ui::DigitKey(code - SDLK_0);
    if (code == SDLK_KP_0) return ui::Key::Digit0;
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return ui::DigitKey(1 + (code - SDLK_KP_1));
    return std::nullopt;
}

}  // namespace

Window::Window(int width, int height, const std::optional<WindowPlace>& saved, bool hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : 0);
    // The close button is ours to answer (it may only hide the window); a signal still quits.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (width <= 0 || height <= 0) {
        const auto place =
            saved ? WindowPlace::Checked(*saved, WindowPlace::Displays(), kMinimumWidth,
                                         kMinimumHeight)
                  : std::nullopt;
        if (place) {
            width = place->width;
            height = place->height;
            if (place->placed) {
                x = place->x;
                y = place->y;
            }
            if (place->maximised) flags |= SDL_WINDOW_MAXIMIZED;
        } else {
            DefaultSize(width, height);
        }
    }
    _window = SDL_CreateWindow("青岚", x, y, width, height, flags);
    if (!_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, kMinimumWidth, kMinimumHeight);
    // Frames go straight into the window's own surface, and only the rows that changed are
    // sent to the display: no texture upload and no GL pass over the whole window per frame.
    // X11 has a surface of its own (shared memory); elsewhere SDL backs it with a texture.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!SDL_GetWindowSurface(_window))
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_StopTextInput();  // on only while a field is being edited
    RefreshSize();
    SDL_GetWindowPosition(_window, &_place.x, &_place.y);
    _place.width = width;
    _place.height = height;
}

Window::~Window() {
    Detach();
    if (_hand) SDL_SetCursor(SDL_GetDefaultCursor());
    _hand.reset();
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
    // Without a window manager nothing holds the minimum but the window itself.
    if (_width < kMinimumWidth || _height < kMinimumHeight) {
        SDL_SetWindowSize(_window, std::max(_width, kMinimumWidth),
                          std::max(_height, kMinimumHeight));
    }
    // The surface is what frames are drawn for; a new size gives a new one.
    if (SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
        _pixelWidth = surface->w;
        _pixelHeight = surface->h;
    }
    _box = Letterbox(_pixelWidth, _pixelHeight, kAspect);
    _needsRepaint = true;
}

ui::Vec2 Window::ToCanvas(int x, int y) const {
    const SDL_Rect& inner = _box.Inner();
    const float unitsPerPixel = ui::Canvas::kWidth / float(std::max(inner.w, 1));
    const float px = float(x) * float(_pixelWidth) / float(std::max(_width, 1));
    const float py = float(y) * float(_pixelHeight) / float(std::max(_height, 1));
    return {(px - float(inner.x)) * unitsPerPixel, (py - float(inner.y)) * unitsPerPixel};
}

ui::Vec2 Window::FromCanvas(ui::Vec2 canvas) const {
    const SDL_Rect& inner = _box.Inner();
    const float pixelsPerUnit = float(inner.w) / ui::Canvas::kWidth;
    const float px = float(inner.x) + canvas.x * pixelsPerUnit;
    const float py = float(inner.y) + canvas.y * pixelsPerUnit;
    return {px * float(_width) / float(std::max(_pixelWidth, 1)),
            py * float(_height) / float(std::max(_pixelHeight, 1))};
}

void Window::OnFocus(ui::InputField* field) {
    if (!field) {
        SDL_StopTextInput();
        return;
    }
    // The IME's candidate box goes beside the field being edited.
    const ui::Rect r = field->Owner().WorldRect();
    const ui::Vec2 from = FromCanvas({r.x, r.y}), to = FromCanvas({r.x + r.width, r.y + r.height});
    SDL_Rect box{int(from.x), int(from.y), int(to.x - from.x), int(to.y - from.y)};
    SDL_SetTextInputRect(&box);
    SDL_StartTextInput();
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    ShowPointer();
    _shake.Step(_window);
    // A drag gives many moves: the place is taken once the window stands still.
    constexpr uint32_t kSettleTicks = 500;
    if (_placeChangedAt && SDL_GetTicks() - *_placeChangedAt >= kSettleTicks) CommitPlace();
}

void Window::CommitPlace() {
    _placeChangedAt.reset();
    // A shake's jumps are no move of the user's; it ends where it began, and moves again then.
    if (_shake.Active()) return;
    _place.maximised = (SDL_GetWindowFlags(_window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (!_place.maximised) {
        SDL_GetWindowPosition(_window, &_place.x, &_place.y);
        SDL_GetWindowSize(_window, &_place.width, &_place.height);
    }
    if (OnPlaced) OnPlaced(_place);
}

void Window::FlushPlace() {
    if (_placeChangedAt) CommitPlace();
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
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseButton();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_MOVED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                _placeChangedAt = SDL_GetTicks();
            }
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && _canvas && !_mouseDown)
                _canvas->Events().PointerMove({-1, -1});  // off the canvas: nothing hovered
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
                _mouseDown = true;
                _canvas->Events().PointerDown(ToCanvas(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // With no button held the pointer hovers.
            if (_canvas) _canvas->Events().PointerMove(ToCanvas(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (_canvas && !_mouseDown) Wheel(e.wheel);
            break;
        case SDL_MOUSEBUTTONUP:
            // The right button counts where it comes up, as a menu opens on release.
            if (_canvas && e.button.button == SDL_BUTTON_RIGHT && !_mouseDown)
                _canvas->Events().SecondaryClick(ToCanvas(e.button.x, e.button.y));
            if (_canvas && _mouseDown && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = false;
                const ui::Vec2 at = ToCanvas(e.button.x, e.button.y);
                _canvas->Events().PointerUp(at);
                _canvas->Events().PointerMove(at);  // a finger leaves, a mouse stays and hovers
            }
            break;
        default:
            break;
    }
}

bool Window::PointerIsHand() const {
    return _canvas && !_mouseDown && _canvas->Events().HoveredClickable();
}

void Window::ShowPointer() {
    const bool hand = PointerIsHand();
    if (hand == _handShown) return;
    _handShown = hand;
    if (hand && !_hand) _hand.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    SDL_SetCursor(hand && _hand ? _hand.get() : SDL_GetDefaultCursor());
}

void Window::Wheel(const SDL_MouseWheelEvent& wheel) {
    const float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // A touchpad's fine steps come as fractions of a notch. Turned down (y < 0), the wheel
    // brings the end of a list nearer, as a finger pushing up does.
    const ui::Vec2 amount{sign * wheel.preciseX * kWheelNotch, -sign * wheel.preciseY * kWheelNotch};
    _canvas->Events().Scroll(ToCanvas(wheel.mouseX, wheel.mouseY), amount);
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
    const auto k = KeyOf(key.keysym.sym);
    if (!k) return;
    // A held arrow or page key keeps scrolling; any other key counts once.
    const bool repeats = *k == ui::Key::Up || *k == ui::Key::Down || *k == ui::Key::PageUp ||
                         *k == ui::Key::PageDown;
    if (key.repeat && !repeats) return;
    const ui::KeyModifiers modifiers{.ctrl = (key.keysym.mod & KMOD_CTRL) != 0,
                                     .shift = (key.keysym.mod & KMOD_SHIFT) != 0};
    events.KeyDown(*k, modifiers);
}

void Window::SetShown(bool shown) {
    if (shown) {
        SDL_ShowWindow(_window);
        SDL_RaiseWindow(_window);
        _needsRepaint = true;
    } else {
        SDL_HideWindow(_window);
    }
}

void Window::CloseButton() {
    if (OnCloseButton && OnCloseButton()) {
        SetShown(false);
    } else {
        _quit = true;
    }
}

void Window::Raise() {
    SetShown(true);
    if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

// The shell uses this to skip drawing and to lower its frame rate.
bool Window::IsShowing() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool Window::IsInFront() const {
    return IsShowing() && (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

namespace {

// Rows of `from` (frame pixels) into the surface at `at`.
void CopyRows(SDL_Surface& surface, const Texture& frame, const SDL_Rect& from, SDL_Point at) {
    const auto* src = reinterpret_cast<const uint8_t*>(frame.Pixels()) +
                      size_t(from.y) * size_t(frame.Stride()) + size_t(from.x) * 4;
    auto* to = static_cast<uint8_t*>(surface.pixels) + size_t(at.y) * size_t(surface.pitch) +
               size_t(at.x) * surface.format->BytesPerPixel;
    // Cairo's ARGB32 in native byte order is SDL's ARGB8888; the frame is opaque, so an XRGB
    // surface takes the same bytes.
    const Uint32 format = surface.format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        for (int y = 0; y < from.h; ++y) {
            std::memcpy(to + size_t(y) * size_t(surface.pitch),
                        src + size_t(y) * size_t(frame.Stride()), size_t(from.w) * 4);
        }
    } else {
        SDL_ConvertPixels(from.w, from.h, SDL_PIXELFORMAT_ARGB8888, src, frame.Stride(), format,
                          to, surface.pitch);
    }
}

}  // namespace

void Window::PaintBars(SDL_Surface& surface, const Texture& frame, bool all,
                       std::vector<SDL_Rect>& painted) {
    const auto bars = _box.Bars();
    _barColours.resize(bars.size());
    const SDL_Rect& inner = _box.Inner();
    // A frame of another size (mid-resize) says nothing of the new edges.
    const bool fits = frame.Width() == inner.w && frame.Height() == inner.h;
    for (size_t i = 0; i < bars.size(); ++i) {
        const uint32_t colour = fits ? _box.BarColour(bars[i], frame) : _barColours[i];
        if (!all && colour == _barColours[i]) continue;
        _barColours[i] = colour;
        SDL_FillRect(&surface, &bars[i],
                     SDL_MapRGB(surface.format, Uint8(colour >> 16), Uint8(colour >> 8),
                                Uint8(colour)));
        painted.push_back(bars[i]);
    }
}

void Window::Present(const Texture& frame, const SDL_Rect* changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) return;
    const SDL_Rect& inner = _box.Inner();
    const SDL_Rect all{0, 0, std::min(inner.w, frame.Width()), std::min(inner.h, frame.Height())};
    const bool fits = frame.Width() == inner.w && frame.Height() == inner.h;
    const bool whole = !changed || _needsRepaint || !fits;
    SDL_Rect r = all;
    if (!whole && !SDL_IntersectRect(changed, &all, &r)) return;
    if (r.w <= 0 || r.h <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    std::vector<SDL_Rect> painted;
    if (!fits) {  // mid-resize: what the frame does not reach
        SDL_FillRect(surface, nullptr, 0);
        painted.push_back({0, 0, surface->w, surface->h});
    }
    PaintBars(*surface, frame, whole, painted);
    CopyRows(*surface, frame, r, {inner.x + r.x, inner.y + r.y});
    painted.push_back({inner.x + r.x, inner.y + r.y, r.w, r.h});
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(_window, painted.data(), int(painted.size()));
    _needsRepaint = false;
}

}  // namespace engine
