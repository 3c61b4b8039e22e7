#include "engine/shell/CompanionWindow.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/shell/X11Window.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr int kEdgeMargin = 16;      // from the work area's right edge at first
constexpr uint32_t kMenuMs = 10000;  // an untouched menu goes away by itself
constexpr int kNoteGap = 8;          // between her outline and a note

}  // namespace

CompanionWindow::CompanionWindow(int width, int height, std::optional<Point> position)
    : _width(width), _height(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // Her frames go straight to the X server: a GL stand-in framebuffer (llvmpipe on machines
    // without a GPU driver) costs more than the whole frame's drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first click on her counts, though it also moves the keyboard's focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The X events themselves, for what SDL leaves out (Ctrl held at a wheel turn).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const Point at = position.value_or(Point{0, 0});
    // With a compositor her window carries her alpha, so her edges blend smoothly into any
    // desktop; the hint holds for this window only (her pop-ups keep the screen's visual).
    const unsigned long visual = X11Window::CompositedVisual();
    _composited = visual != 0;
    if (_composited) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    }
    // Hidden until shaped and placed, so no rectangle flashes up first.
    _window = SDL_CreateWindow("青岚", at.x, at.y, width, height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (_composited) SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (!_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    if (!X11Window::WindowId(_window)) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("the desktop companion needs an X11 display");
    }
    X11Window::Undecorate(_window);
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    // Where nothing is drawn the window is clear, alpha included.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    _placed = position.has_value();
}

CompanionWindow::~CompanionWindow() {
    Detach();
    // Pop-ups are SDL windows too, so they must be gone before the video system is shut down.
    _menu.reset();
    _note.reset();
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CompanionWindow::Attach(ui::Canvas& canvas) {
    _canvas = &canvas;
}

void CompanionWindow::Detach() {
    if (_canvas && _pressed) _canvas->Events().PointerUp(_tapAt);
    _canvas = nullptr;
}

CompanionWindow::Point CompanionWindow::Position() const {
    Point p;
    SDL_GetWindowPosition(_window, &p.x, &p.y);
    return p;
}

// One factor, taken from the width, serves both axes: a pixel offset of half the window's width
// becomes half of kWidth, across or down.
float CompanionWindow::ToCanvas(int pixels) const {
    return float(pixels) * ui::Canvas::kWidth / float(std::max(_width, 1));
}

ui::Vec2 CompanionWindow::PointerOnCanvas() const {
    const Point g = GlobalPointer();
    // During a shake the window's own position jumps about; measuring from its home keeps the
    // canvas position steady.
    const Point at = _shake.Active() ? Point{_shake.Home().x, _shake.Home().y} : Position();
    return {ToCanvas(g.x - at.x), ToCanvas(g.y - at.y)};
}

void CompanionWindow::PollEvents() {
    // Comes before new events are read, so a press sent during this poll is released at the next
    // one. After the loop, the app would see both in the same frame.
    if (_releasePending && _canvas) {
        _canvas->Events().PointerUp(_tapAt);
        _releasePending = false;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    const uint32_t now = SDL_GetTicks();
    if (_note && (_note->Closed() || (_noteUntil && now >= _noteUntil))) _note.reset();
    // The action is taken out before the menu can be destroyed on the next line, and runs from
    // this local copy.
    std::function<void()> picked = _menu ? _menu->TakePicked() : nullptr;
    if (_menu && (_menu->Closed() || now >= _menuUntil)) _menu.reset();
    _shake.Step(_window);
    // Last: a pick may show another menu or end the companion.
    if (picked) picked();
}

void CompanionWindow::Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        _quit = true;
        return;
    }
    // The Ctrl state arrives apart from SDL's wheel event, so it is kept here until HandleOwn gets
    // the turn.
    if (const auto control = X11Window::WheelWithControl(e, _window)) {
        _wheelWithControl = *control;
        return;
    }
    uint32_t id = 0;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            id = e.window.windowID;
            break;
        case SDL_MOUSEMOTION:
            id = e.motion.windowID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            id = e.button.windowID;
            break;
        case SDL_MOUSEWHEEL:
            id = e.wheel.windowID;
            break;
        default:
            return;
    }
    // Pop-ups are matched by window id first, so a click on one is not taken for a press on her.
    if (_menu && id == _menu->Id()) {
        _menu->Handle(e);
        return;
    }
    if (_note && id == _note->Id()) return _note->Handle(e);
    // A press on her owns the pointer until released, wherever SDL thinks the pointer is.
    if (id == SDL_GetWindowID(_window) || (_pressed && e.type != SDL_WINDOWEVENT)) HandleOwn(e);
}

void CompanionWindow::HandleOwn(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) _needsRepaint = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Any button pressed on her dismisses the open menu; a right press may then bring up a
            // new one through OnMenuRequest.
            if (_menu) _menu->Close();
            if (e.button.button == SDL_BUTTON_RIGHT) {
                if (OnMenuRequest) OnMenuRequest();
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                _pressed = true;
                _dragging = false;
                // The local point places a tap; the screen point and window corner are the fixed
                // base of a drag. Window coordinates would not do for dragging, as they shift
                // whenever the window moves.
                _pressLocal = {e.button.x, e.button.y};
                _pressGlobal = GlobalPointer();
                _pressWindow = Position();
            }
            break;
        case SDL_MOUSEMOTION:
            if (_pressed) {
                const Point g = GlobalPointer();
                const int dx = g.x - _pressGlobal.x, dy = g.y - _pressGlobal.y;
                // The two distances are added: 3 across and 3 down is still a tap, 4 and 3 starts
                // a drag. Once started, it stays a drag until release, even if the pointer comes
                // back.
                if (!_dragging && std::abs(dx) + std::abs(dy) > kDragPixels) _dragging = true;
                if (_dragging)
                    SDL_SetWindowPosition(_window, _pressWindow.x + dx, _pressWindow.y + dy);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Releases of other buttons, or without a press that began here, are ignored.
            if (e.button.button != SDL_BUTTON_LEFT || !_pressed) break;
            _pressed = false;
            if (_dragging) {
                _dragging = false;
                // Where the pointer let go, not what SDL last heard back from the server.
                const Point g = GlobalPointer();
                const Point to{_pressWindow.x + g.x - _pressGlobal.x,
                               _pressWindow.y + g.y - _pressGlobal.y};
                SDL_SetWindowPosition(_window, to.x, to.y);
                if (OnPlaced) OnPlaced(to);
            } else if (_canvas) {
                // The app sees the press now and the release a frame later: a quick tap.
                _tapAt = {ToCanvas(_pressLocal.x), ToCanvas(_pressLocal.y)};
                // Sent only now because a press might still have become a drag. PointerUp later
                // reuses the same _tapAt, so both ends of the tap fall on one spot.
                _canvas->Events().PointerDown(_tapAt);
                _releasePending = true;
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.y != 0 && OnZoom && _wheelWithControl) {
                // Only the direction counts: a wheel event of 3 is still one step.
                OnZoom(e.wheel.y > 0 ? 1 : -1);
            }
            break;
        default:
            break;
    }
}

void CompanionWindow::Resize(int width, int height) {
    if (width == _width && height == _height) return;
    // From 200 x 300 at (400, 300) to 300 x 450, the corner moves to (350, 150): the bottom stays
    // at 600 and the centre at 500.
    const Point at = Position();
    // Her feet stay put: the bottom centre of the window does not move.
    SDL_SetWindowPosition(_window, at.x + (_width - width) / 2, at.y + _height - height);
    SDL_SetWindowSize(_window, width, height);
    // ToCanvas and the next Resize work from these, so they must follow the window's real size.
    _width = width;
    _height = height;
    if (OnPlaced) OnPlaced(Position());
}

ui::Rect CompanionWindow::OnScreen() const {
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(_window), 0), &usable);
    const Point at = Position();
    const int left = std::clamp(usable.x - at.x, 0, _width);
    const int top = std::clamp(usable.y - at.y, 0, _height);
    const int right = std::clamp(usable.x + usable.w - at.x, left, _width);
    const int bottom = std::clamp(usable.y + usable.h - at.y, top, _height);
    return {ToCanvas(left), ToCanvas(top), ToCanvas(right - left), ToCanvas(bottom - top)};
}

WindowShape::Box CompanionWindow::Outline() const {
    return _shape.Empty() ? WindowShape::Box{0, 0, _width, _height} : _shape.Bounds();
}

void CompanionWindow::PlaceAtStart() {
    // These numbers serve as the work area if SDL cannot supply one.
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    const WindowShape::Box b = Outline();
    // Aligned by her outline, not by the window, so empty margins may hang over the edge. With a
    // work area of 1920 x 1080 and an outline at (20, 10) of 160 x 280, the corner is (1724, 790):
    // her right side ends at 1904, her feet at 1080.
    const int x = usable.x + usable.w - kEdgeMargin - (b.x + b.width);
    const int y = usable.y + usable.h - (b.y + b.height);
    SDL_SetWindowPosition(_window, x, y);
    _placed = true;
    if (OnPlaced) OnPlaced({x, y});
}

void CompanionWindow::Present(const Texture& frame) {
    if (!_texture || _textureWidth != frame.Width() || _textureHeight != frame.Height()) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame.Width(), frame.Height());
        // Copied as it is, alpha included: the frame is premultiplied already, as a compositor
        // takes a 32-bit window's pixels.
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        _textureWidth = frame.Width();
        _textureHeight = frame.Height();
    }
    // Clicks beside her always go through; the picture is cut out by the shape only where no
    // compositor blends her alpha.
    if (_shape.Trace(frame)) X11Window::Apply(_window, _shape, !_composited);
    if (!_placed && !_shape.Empty()) PlaceAtStart();
    if (_placed && !_shown) {
        SDL_ShowWindow(_window);
        _shown = true;
    }
    SDL_UpdateTexture(_texture, nullptr, frame.Pixels(), frame.Stride());
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
    _needsRepaint = false;
}

CompanionWindow::Point CompanionWindow::GlobalPointer() const {
    Point p;
    // The X server is asked first; SDL's own idea of the pointer is the fallback.
    if (!X11Window::PointerOnScreen(_window, p.x, p.y)) SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

void CompanionWindow::ShowMenu(std::vector<PopupWindow::Line> lines) {
    const Point g = GlobalPointer();
    _menu.reset();
    _menu = std::make_unique<PopupWindow>(std::move(lines), g.x + 2, g.y + 2, false, popupLook);
    _menuUntil = SDL_GetTicks() + kMenuMs;
}

void CompanionWindow::ShowNote(const std::string& title, const std::string& text, double seconds) {
    const Point at = Position();
    const WindowShape::Box b = Outline();
    _note.reset();
    // Left of her at head height; where the screen ends there, on her right.
    _note = std::make_unique<PopupWindow>(std::vector<PopupWindow::Line>{{title, {}}, {text, {}}},
                                          0, 0, true, popupLook);
    int x = at.x + b.x - kNoteGap - _note->Width();
    if (x < 0) x = at.x + b.x + b.width + kNoteGap;
    SDL_SetWindowPosition(_note->Handle(), x, at.y + b.y + b.height / 6);
    _noteUntil = SDL_GetTicks() + uint32_t(seconds * 1000);
}

// Only starts the movement; each PollEvents call then carries it on through Step.
void CompanionWindow::Shake(double seconds) {
    _shake.Start(_window, seconds);
}

}  // namespace engine
