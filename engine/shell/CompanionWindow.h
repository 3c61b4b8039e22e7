#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Texture.h"
#include "engine/shell/PopupWindow.h"
#include "engine/shell/WindowShake.h"
#include "engine/shell/WindowShape.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Canvas;
}

namespace engine {

// 青岚 on the desktop: a window with no frame, above the others and out of the task bar, shaped
// to what is drawn (her outline and her bubble), so everything beside her stays clickable. A
// short left press is a tap on her; dragged, the window follows the pointer; Ctrl + wheel asks
// for another size; a right click asks for her menu. Pop-ups (the menu, a reminder note) are
// small windows of their own beside her.
class CompanionWindow {
  public:
    struct Point {
        int x = 0, y = 0;
    };

    // `width` x `height` pixels. Without a position she is put at the bottom right of the work
    // area, her feet on its bottom edge, once the first frame shows where her feet are.
    CompanionWindow(int width, int height, std::optional<Point> position);
    CompanionWindow(const CompanionWindow&) = delete;
    CompanionWindow& operator=(const CompanionWindow&) = delete;
    ~CompanionWindow();

    void Attach(ui::Canvas& canvas);
    void Detach();
    // Handles pending events of this window and its pop-ups (and the app's quit).
    void PollEvents();
    // Shows the frame (premultiplied ARGB) and shapes the window's input to its opaque pixels,
    // and its outline too without a compositor.
    void Present(const Texture& frame);
    bool NeedsRepaint() const { return _needsRepaint; }
    // Another size, keeping her feet where they stand.
    void Resize(int width, int height);
    void Shake(double seconds = 0.3);

    // The part of the canvas inside the screen's usable area, in the canvas's units: all of it
    // unless her window reaches past a screen edge.
    ui::Rect OnScreen() const;
    // The pointer wherever it is on the screen, in the canvas's units.
    ui::Vec2 PointerOnCanvas() const;
    // A menu at the pointer; picking a line runs its action.
    void ShowMenu(std::vector<PopupWindow::Line> lines);
    // A note beside her with a title, gone after `seconds` or on a click.
    void ShowNote(const std::string& title, const std::string& text, double seconds);

    // A drag ended, or she was put in her first place: the window's top-left corner.
    std::function<void(Point)> OnPlaced;
    // Ctrl + wheel over her: +1 a step bigger, -1 a step smaller.
    std::function<void(int steps)> OnZoom;
    std::function<void()> OnMenuRequest;
    // What the menu and the notes are drawn in.
    PopupLook popupLook;

    bool QuitRequested() const { return _quit; }
    int PixelWidth() const { return _width; }
    int PixelHeight() const { return _height; }
    Point Position() const;
    const WindowShape& Shape() const { return _shape; }
    SDL_Window* Handle() const { return _window; }
    PopupWindow* Menu() const { return _menu.get(); }
    PopupWindow* Note() const { return _note.get(); }

    // A press that moves less than this is a tap.
    static constexpr int kDragPixels = 6;

  private:
    void Handle(const SDL_Event& event);
    void HandleOwn(const SDL_Event& event);
    // Her outline's box in the window (the whole window before anything was drawn).
    WindowShape::Box Outline() const;
    void PlaceAtStart();
    float ToCanvas(int pixels) const;
    Point GlobalPointer() const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0, _textureHeight = 0;
    int _width = 0, _height = 0;
    WindowShape _shape;
    bool _composited = false;  // a 32-bit visual for a compositor, decided at opening
    bool _placed = false;
    bool _shown = false;
    bool _needsRepaint = false;
    ui::Canvas* _canvas = nullptr;

    bool _pressed = false;
    bool _dragging = false;
    Point _pressLocal, _pressGlobal, _pressWindow;
    bool _wheelWithControl = false;
    bool _releasePending = false;  // a tap's up goes a frame after its down
    ui::Vec2 _tapAt;

    std::unique_ptr<PopupWindow> _menu;
    std::unique_ptr<PopupWindow> _note;
    uint32_t _noteUntil = 0;
    uint32_t _menuUntil = 0;
    WindowShake _shake;
    bool _quit = false;
};

}  // namespace engine
