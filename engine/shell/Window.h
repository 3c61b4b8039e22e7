#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Texture.h"
#include "engine/shell/Letterbox.h"
#include "engine/shell/WindowPlace.h"
#include "engine/shell/WindowShake.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Canvas;
class InputField;
}  // namespace engine::ui

namespace engine {

// The desktop window: resizable to any shape down to a minimum, drawn at the display's pixel
// density. The canvas keeps the phone's proportions and sits whole in the middle; the bands
// beside it go on in the colour of the page's edge. The mouse is the finger while its button is
// down; with no button held it hovers (the pointer is a hand over what can be clicked) and its
// wheel scrolls what is under it. Esc and Backspace are the back key (Backspace edits text while
// a field has the focus), and typed text — IME included — goes to the focused input field.
class Window {
  public:
    // The canvas's height over its width.
    static constexpr float kAspect = 2340.0f / 1080.0f;
    // Logical size; smaller asks are raised to it.
    static constexpr int kMinimumWidth = 296, kMinimumHeight = 640;

    // Logical size; 0 opens it where it was last (`saved`, if that still fits the displays), or
    // picks a portrait size that fits the screen (480 x 1040 on a 1080p one). `hidden`: it
    // stays off the screen until SetShown(true).
    Window(int width, int height, const std::optional<WindowPlace>& saved = std::nullopt,
           bool hidden = false);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Input from now on goes to this canvas.
    void Attach(ui::Canvas& canvas);
    // Input goes nowhere; the canvas may go before the window does.
    void Detach();
    // Handles the pending events; sizes are refreshed here.
    void PollEvents();
    // Called with the window's size and place once it has stood still for a moment after a
    // move or resize, and by FlushPlace (while maximised, the size and place it returns to).
    std::function<void(const WindowPlace&)> OnPlaced;
    // A move or resize not yet given to OnPlaced is given now (before the app ends).
    void FlushPlace();
    // Shows the frame; `changed` (frame pixels) limits what is sent to the display, unless
    // the window must be painted again whole.
    void Present(const Texture& frame, const SDL_Rect* changed = nullptr);
    // The window was uncovered or restored: the last frame must be shown again.
    bool NeedsRepaint() const { return _needsRepaint; }
    // False while minimised or hidden: nothing is drawn then.
    bool IsShowing() const;
    // Showing and holding the keyboard: the user has it in front of them.
    bool IsInFront() const;
    // Hidden while the app lives in another window (the desktop companion).
    void SetShown(bool shown);
    // A short shake, the desktop's stand-in for the phone's vibration.
    void Shake(double seconds = 0.3);
    // Brings the window up in front: shown, restored if minimised, raised.
    void Raise();
    bool QuitRequested() const { return _quit; }
    // Asked when the close button is pressed: true hides the window (the app runs on), false
    // ends the app. Unset, the button ends it.
    std::function<bool()> OnCloseButton;
    SDL_Window* Handle() const { return _window; }
    // The size frames are drawn at: the canvas's part of the window, in pixels.
    int PixelWidth() const { return _box.Inner().w; }
    int PixelHeight() const { return _box.Inner().h; }
    // Logical size, the unit of pointer positions.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Window coordinates (logical) -> canvas units, through the bands beside the canvas.
    ui::Vec2 ToCanvas(int x, int y) const;
    // Canvas units -> window coordinates (logical).
    ui::Vec2 FromCanvas(ui::Vec2 canvas) const;
    // The pointer is the hand: a resting mouse over something that can be clicked.
    bool PointerIsHand() const;

  private:
    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void CloseButton();
    void Wheel(const SDL_MouseWheelEvent& wheel);
    // A hand over what can be clicked, the arrow elsewhere.
    void ShowPointer();
    void OnFocus(ui::InputField* field);
    void RefreshSize();
    void CommitPlace();
    // The bands whose colour changed (all of them when `all`) are filled; their rects are added.
    void PaintBars(SDL_Surface& surface, const Texture& frame, bool all,
                   std::vector<SDL_Rect>& painted);

    SDL_Window* _window = nullptr;
    int _width = 0, _height = 0;            // logical
    int _pixelWidth = 0, _pixelHeight = 0;  // drawable
    Letterbox _box;                         // in drawable pixels
    std::vector<uint32_t> _barColours;      // as last painted
    ui::Canvas* _canvas = nullptr;
    bool _mouseDown = false;
    struct CursorDeleter {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };
    std::unique_ptr<SDL_Cursor, CursorDeleter> _hand;
    bool _handShown = false;
    bool _needsRepaint = false;
    WindowShake _shake;
    WindowPlace _place;                     // as last committed, unmaximised
    std::optional<uint32_t> _placeChangedAt;  // SDL ticks of a move or resize not committed
    bool _quit = false;
};

}  // namespace engine
