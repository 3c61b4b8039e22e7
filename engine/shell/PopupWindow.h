#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Texture.h"
#include "engine/shell/WindowShape.h"
#include "engine/ui/Color.h"

namespace engine {

// What a pop-up window is drawn in; plain unless the app gives its own.
struct PopupLook {
    ui::Color card = ui::Color::White();
    ui::Color border = ui::Color::Black().WithAlpha(0.25f);
    ui::Color hover = ui::Color{0.9f, 0.9f, 0.9f, 1};
    ui::Color text = ui::Color::Black();
    ui::Color title = ui::Color::Black();  // the first line of a note
    std::string family = "Sans";
};

// A small window of its own above all others: a card with round corners and lines of text. As a
// menu its lines are choices (hovered, picked on release); as a note it is a title and a message
// that goes by itself.
class PopupWindow {
  public:
    struct Line {
        std::string text;
        std::function<void()> action;  // empty: a line to read, not to pick
    };

    // `x`, `y`: screen pixels of the card's top-left corner, kept on the screen.
    PopupWindow(std::vector<Line> lines, int x, int y, bool bold = false, PopupLook look = {});
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;
    ~PopupWindow();

    uint32_t Id() const { return SDL_GetWindowID(_window); }
    SDL_Window* Handle() const { return _window; }
    // Events of this window (the owner routes them by window id).
    void Handle(const SDL_Event& event);
    // After a pick, or when the owner closes it; the owner drops closed pop-ups.
    bool Closed() const { return _closed; }
    // The picked line's action, once; the owner runs it after dropping the pop-up.
    std::function<void()> TakePicked() { return std::exchange(_picked, nullptr); }
    void Close() { _closed = true; }
    int Width() const { return _frame->Width(); }
    int Height() const { return _frame->Height(); }
    // The line's rect on screen, for scripts and tests (x, y, width, height).
    SDL_Rect LineRect(size_t index) const;

  private:
    void Draw();
    void Present();
    int LineAt(int y) const;

    std::vector<Line> _lines;
    bool _bold = false;
    PopupLook _look;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    std::unique_ptr<Texture> _frame;
    WindowShape _shape;
    std::vector<int> _lineTops;  // pixel rows where each line starts, plus the end
    std::function<void()> _picked;
    int _hover = -1;
    bool _closed = false;
};

}  // namespace engine
