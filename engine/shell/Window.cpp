#include "engine/shell/Window.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"

namespace engine {

namespace {

constexpr float kAspect = 1170.0f / 540.0f;  // a phone held upright

// Fits a phone-shaped window into the usable screen height (about 540 x 1170 on 1080p).
void DefaultSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    height = std::clamp(usable.h - 40, 480, 1170);
    width = int(float(height) / kAspect);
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

Window::Window(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    _window = SDL_CreateWindow("青岚", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    _sdlRenderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdlRenderer)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_StopTextInput();  // on only while a field is being edited
    RefreshSize();
}

Window::~Window() {
    Detach();
    if (_texture) SDL_DestroyTexture(_texture);
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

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
    SDL_GetRendererOutputSize(_sdlRenderer, &_pixelWidth, &_pixelHeight);
}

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
    const float toWindow = float(_width) / ui::Canvas::kWidth;
    SDL_Rect box{int(r.x * toWindow), int(r.y * toWindow), int(r.width * toWindow),
                 int(r.height * toWindow)};
    SDL_SetTextInputRect(&box);
    SDL_StartTextInput();
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    StepShake();
}

void Window::Shake(double seconds) {
    if (_shakeUntil == 0) SDL_GetWindowPosition(_window, &_homeX, &_homeY);
    _shakeUntil = SDL_GetTicks() + uint32_t(seconds * 1000);
}

void Window::StepShake() {
    if (_shakeUntil == 0) return;
    const uint32_t now = SDL_GetTicks();
    if (now >= _shakeUntil) {
        SDL_SetWindowPosition(_window, _homeX, _homeY);
        _shakeUntil = 0;
        return;
    }
    // Side to side every 40 ms, 6 px each way.
    SDL_SetWindowPosition(_window, _homeX + ((now / 40) % 2 ? 6 : -6), _homeY);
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
    if (key.repeat) return;
    if (const auto k = KeyOf(key.keysym.sym)) events.KeyDown(*k);
}

bool Window::IsShowing() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::Present(const Texture& frame) {
    if (!_texture || _textureWidth != frame.Width() || _textureHeight != frame.Height()) {
        if (_texture) SDL_DestroyTexture(_texture);
        // Cairo's ARGB32 in native byte order is SDL's ARGB8888; the frame is opaque.
        _texture = SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame.Width(), frame.Height());
        _textureWidth = frame.Width();
        _textureHeight = frame.Height();
    }
    SDL_UpdateTexture(_texture, nullptr, frame.Pixels(), frame.Stride());
    SDL_RenderClear(_sdlRenderer);
    SDL_RenderCopy(_sdlRenderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_sdlRenderer);
    _needsRepaint = false;
}

}  // namespace engine
