/*
 * Draws a short list of text lines as a rounded card in a window of its own, either a menu with
 * lines to pick or a plain note. The constructor measures the text, fixes the line positions and
 * window size, then draws, shapes and shows the card. From then on events drive it: a changed
 * hover redraws the frame, an expose only shows it again, and a click may close it. Measuring,
 * drawing and hit testing share the same line tops, so they must stay in step.
 */
#include "engine/shell/PopupWindow.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/Handles.h"
#include "engine/render/RoundedRect.h"
#include "engine/shell/X11Window.h"

namespace engine {

namespace {

// Sized for the desktop: a small radius, text at 15 px.
constexpr int kPadX = 22, kPadY = 10, kLineHeight = 38, kRadius = 12, kMinWidth = 148;
constexpr int kMaxTextWidth = 320;
constexpr int kFontPixels = 15;

// Used for both measuring and drawing, so that wrapping and heights agree; a setting changed for
// one alone would push text out of its line.
GObjectPtr<PangoLayout> MakeLayout(cairo_t* cr, const std::string& text, bool bold,
                                   const std::string& family) {
    GObjectPtr<PangoLayout> owner(pango_cairo_create_layout(cr));
    PangoLayout* layout = owner.get();
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_MEDIUM);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(font);
    pango_layout_set_width(layout, kMaxTextWidth * PANGO_SCALE);
    // A word too long for the width is broken inside, so it can't widen the card past the limit.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    return owner;
}

void SetSource(cairo_t* cr, ui::Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

PopupWindow::PopupWindow(std::vector<Line> lines, int x, int y, bool bold, PopupLook look)
    : _lines(std::move(lines)), _bold(bold), _look(std::move(look)) {
    // Measure on a scratch surface: every line's height at the wrap width, the widest line.
    const SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    const ContextPtr cr(cairo_create(scratch.get()));
    int width = kMinWidth, top = kPadY;
    for (size_t i = 0; i < _lines.size(); ++i) {
        const auto layout = MakeLayout(cr.get(), _lines[i].text, _bold && i == 0, _look.family);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout.get(), &w, &h);
        // Text 200 px wide gives 244; up to 104 px the minimum of 148 holds.
        width = std::max(width, w + 2 * kPadX);
        _lineTops.push_back(top);
        // Text up to 26 px high keeps the 38 px line; a wrapped text of 40 px takes 52.
        top += std::max(kLineHeight, h + 12);
    }
    // One entry more than there are lines: the last line's bottom. Two single lines give 10, 48,
    // 86 and a height of 96.
    _lineTops.push_back(top);
    const int height = top + kPadY;

    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The inner max keeps the upper bound from falling below the lower one when the card is wider
    // than the usable area, which std::clamp does not allow.
    x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - width));
    y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - height));
    // A pop-up menu window: on top, no frame, no task-bar entry, and no window manager moves it.
    _window = SDL_CreateWindow("青岚", x, y, width, height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU);
    if (!_window) throw std::runtime_error(std::string("cannot open a pop-up: ") + SDL_GetError());
    X11Window::Undecorate(_window);
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        // The destructor doesn't run when a constructor throws, so the window is released by hand.
        SDL_DestroyWindow(_window);
        throw std::runtime_error(std::string("cannot draw a pop-up: ") + SDL_GetError());
    }
    _frame = std::make_unique<Texture>(width, height);
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    Draw();
    // Needs the shape that Draw has just traced.
    X11Window::Apply(_window, _shape);
    Present();
}

PopupWindow::~PopupWindow() {
    // The texture goes first, since destroying the renderer frees its textures too.
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

SDL_Rect PopupWindow::LineRect(size_t index) const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    // An index past the last line gives an empty rectangle at the window's corner.
    if (index + 1 >= _lineTops.size()) return {x, y, 0, 0};
    return {x, y + _lineTops[index], Width(), _lineTops[index + 1] - _lineTops[index]};
}

// Gives -1 for the padding and for lines without an action, so a heading neither lights up nor can
// be picked.
int PopupWindow::LineAt(int y) const {
    for (size_t i = 0; i + 1 < _lineTops.size(); ++i) {
        if (y >= _lineTops[i] && y < _lineTops[i + 1]) return _lines[i].action ? int(i) : -1;
    }
    return -1;
}

void PopupWindow::Handle(const SDL_Event& e) {
    if (_closed) return;
    int hover = _hover;
    if (e.type == SDL_MOUSEMOTION) hover = LineAt(e.motion.y);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) hover = -1;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) Present();
    if (e.type == SDL_MOUSEBUTTONUP) {
        const int picked = LineAt(e.button.y);
        // A note goes on any click; a menu only on a choice.
        const bool menu =
            std::any_of(_lines.begin(), _lines.end(), [](const Line& l) { return bool(l.action); });
        if (picked >= 0) {
            _closed = true;
            // The action is only stored here, not run.
            _picked = _lines[size_t(picked)].action;
            return;
        }
        if (!menu) _closed = true;
    }
    if (hover != _hover) {
        _hover = hover;
        Draw();
        Present();
    }
}

void PopupWindow::Draw() {
    const int w = _frame->Width(), h = _frame->Height();
    // Transparent first, so the corners outside the rounded card stay clear when the shape is
    // traced.
    std::fill(_frame->Pixels(), _frame->Pixels() + size_t(w) * size_t(h), 0u);
    const SurfacePtr surface = SurfaceOver(*_frame);
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    RoundedRectPath(cr, 0, 0, w, h, kRadius);
    SetSource(cr, _look.card);
    cairo_fill_preserve(cr);
    SetSource(cr, _look.border);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (size_t i = 0; i < _lines.size(); ++i) {
        const int top = _lineTops[i], bottom = _lineTops[i + 1];
        if (int(i) == _hover) {
            RoundedRectPath(cr, 6, top + 2, w - 12, bottom - top - 4, 8);
            SetSource(cr, _look.hover);
            cairo_fill(cr);
        }
        const auto layout = MakeLayout(cr, _lines[i].text, _bold && i == 0, _look.family);
        int tw = 0, th = 0;
        pango_layout_get_pixel_size(layout.get(), &tw, &th);
        SetSource(cr, _bold && i == 0 ? _look.title : _look.text);
        cairo_move_to(cr, kPadX, top + (bottom - top - th) / 2.0);
        pango_cairo_show_layout(cr, layout.get());
    }
    context.reset();
    // Pending drawing has to reach the frame's pixels before Trace reads them.
    cairo_surface_flush(surface.get());
    _shape.Trace(*_frame);
}

void PopupWindow::Present() {
    SDL_UpdateTexture(_texture, nullptr, _frame->Pixels(), _frame->Stride());
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

}  // namespace engine
