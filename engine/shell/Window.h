#pragma once

#include <SDL.h>

#include <string>

#include "engine/base/Texture.h"
#include "engine/shell/WindowShake.h"

namespace engine::ui {
class Canvas;
class InputField;
}  // namespace engine::ui

namespace engine {

// The desktop window: portrait, resizable, drawn at the display's pixel density. The mouse is
// the finger (only while the button is down does it move a pointer), Esc and Backspace are the
// back key (Backspace edits text while a field has the focus), and typed text — IME included —
// goes to the focused input field.
class Window {
  public:
    // Logical size; 0 picks a portrait size that fits the screen (540 x 1170 on a 1080p one).
    Window(int width, int height);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();


    // Input from now on goes to this canvas.
    void Attach(ui::Canvas& canvas);
    // Input goes nowhere; the canvas may go before the window does.
    void Detach();
    // Handles the pending events; sizes are refreshed here.
    void PollEvents();
    // Shows the frame; `changed` (frame pixels) limits what is sent to the display, unless
    // the window must be painted again whole.
    void Present(const Texture& frame, const SDL_Rect* changed = nullptr);
    // The window was uncovered or restored: the last frame must be shown again.
    bool NeedsRepaint() const { return _needsRepaint; }
    // False while minimised or hidden: nothing is drawn then.
    bool IsShowing() const;
    // Hidden while the app lives in another window (the desktop companion).
    void SetShown(bool shown);
    // A short shake, the desktop's stand-in for the phone's vibration.
    void Shake(double seconds = 0.3);
    bool QuitRequested() const { return _quit; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }

  private:
    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void OnFocus(ui::InputField* field);
    // Window coordinates (logical) -> canvas units.
    float ToCanvas(int windowCoordinate) const;
    void RefreshSize();

    SDL_Window* _window = nullptr;
    int _width = 0, _height = 0;            // logical
    int _pixelWidth = 0, _pixelHeight = 0;  // drawable
    ui::Canvas* _canvas = nullptr;
    bool _mouseDown = false;
    bool _needsRepaint = false;
    WindowShake _shake;
    bool _quit = false;
};

}  // namespace engine
