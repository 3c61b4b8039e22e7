#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <pango/pangocairo.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

PaintColor ToPaint(ui::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Everything in a style that changes the layout (colour does not: it is the drawing source).
bool SameLayoutStyle(const ui::TextStyle& a, const ui::TextStyle& b) {
    return a.family == b.family && a.size == b.size && a.weight == b.weight && a.align == b.align &&
           a.valign == b.valign && a.wrap == b.wrap && a.ellipsis == b.ellipsis &&
           a.lineSpacing == b.lineSpacing && a.listIndent == b.listIndent;
}

// The gradient effect as stops along the rect: the colour at position u is Evaluate(u - offset),
// so the stops sit at key positions shifted by the offset (padded beyond the ends).
LinearGradient MakeGradient(const ui::Gradient& g, ui::Color base, double w, double h) {
    // The ends 0 and 1 are put in so the ramp has both end colours even when no key sits there.
    std::vector<float> positions{0, 1};
    for (const auto& k : g.ColorKeys()) positions.push_back(k.position);
    for (const auto& k : g.AlphaKeys()) positions.push_back(k.position);
    std::sort(positions.begin(), positions.end());
    // Needs the sorted order above; keys that share a position become one stop.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    LinearGradient out;
    const bool vertical = g.GetDirection() == ui::Gradient::Direction::Vertical;
    const double length = vertical ? h : w;
    // With an offset of 0.25 and a height of 200 the line runs from 50 to 250, so the colour of
    // key position 0 appears a quarter of the way down.
    const double start = g.Offset() * length;
    if (vertical) {
        out = {0, start, 0, start + length, {}};
    } else {
        out = {start, 0, start + length, 0, {}};
    }
    for (float p : positions) {
        if (p < 0 || p > 1) continue;
        out.stops.push_back({p, ToPaint(base * g.Evaluate(p))});
    }
    return out;
}

}  // namespace

Renderer::Renderer(int pixelWidth, int pixelHeight) {
    Resize(pixelWidth, pixelHeight);
}

Renderer::~Renderer() {
    _layouts.clear();
}

void Renderer::Resize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    if (_frame && _frame->Width() == pixelWidth && _frame->Height() == pixelHeight) return;
    _surface.reset();
    _frame = std::make_unique<Texture>(pixelWidth, pixelHeight);
    _surface = SurfaceOver(*_frame);
    Invalidate();
}

double Renderer::Scale() const {
    // Only the width counts: a frame 540 pixels wide gives 0.5, whatever its height.
    return _frame->Width() / double(ui::Canvas::kWidth);
}

bool Renderer::Render(const ui::Canvas& canvas) {
    const bool full = _drawnVersion != canvas.Version() || _drawnCanvas != &canvas;
    if (!full && !canvas.HasDamage()) return false;
    const ui::Rect damage = canvas.TakeDamage();
    _drawnVersion = canvas.Version();
    _drawnCanvas = &canvas;

    // The damage in whole pixels, inside the frame.
    const double scale = Scale();
    int px0 = 0, py0 = 0, px1 = Width(), py1 = Height();
    if (!full) {
        px0 = std::max(0, int(std::floor(damage.x * scale)));
        py0 = std::max(0, int(std::floor(damage.y * scale)));
        px1 = std::min(Width(), int(std::ceil((damage.x + damage.width) * scale)));
        py1 = std::min(Height(), int(std::ceil((damage.y + damage.height) * scale)));
        if (px1 <= px0 || py1 <= py0) return false;
        _damage = {float(px0 / scale), float(py0 / scale), float((px1 - px0) / scale),
                   float((py1 - py0) / scale)};
    }
    _partial = !full;
    _lastDrawn = {px0, py0, px1 - px0, py1 - py0};
    ++_framesDrawn;
    if (_partial) ++_partialFramesDrawn;

    const ContextPtr context(cairo_create(_surface.get()));
    cairo_t* cr = context.get();
    if (_partial) {
        cairo_rectangle(cr, px0, py0, px1 - px0, py1 - py0);
        cairo_clip(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    // Reading the focus only; Canvas has no const accessor for its event system.
    const ui::InputField* focused = const_cast<ui::Canvas&>(canvas).Events().Focused();
    _focusedText = focused ? focused->TextNode() : nullptr;
    std::erase_if(_hooks, [](const auto& kv) { return !kv.second.first; });

    cairo_matrix_t base;
    cairo_matrix_init_scale(&base, scale, scale);
    Painter painter(cr, _shadows, _textures);
    DrawNode(canvas.Root(), painter, base);
    cairo_surface_flush(_surface.get());

    // A partial frame skips nodes away from the damage: their caches are still wanted.
    if (!_partial) {
        SweepLayouts();
        _textures.Sweep();
    }
    return true;
}

// Whether a subtree cannot touch the damaged region: only nodes that clip their children can
// be judged by their rect (plus room for a card's shadow).
bool Renderer::OutsideDamage(const ui::Node& node) const {
    if (!_partial || !node.ClipsChildren()) return false;
    constexpr float kShadowRoom = 48;
    const ui::Rect r = node.WorldRect();
    // With damage starting at x = 100, a node ending at 50 is skipped (50 + 48 < 100), while one
    // ending at 60 is drawn.
    return r.x - kShadowRoom > _damage.x + _damage.width ||
           r.x + r.width + kShadowRoom < _damage.x ||
           r.y - kShadowRoom > _damage.y + _damage.height ||
           r.y + r.height + kShadowRoom < _damage.y;
}

void Renderer::DrawNode(const ui::Node& node, Painter& painter, const cairo_matrix_t& base) {
    // Leaving here skips the children as well.
    if (!node.ActiveSelf() || node.DrawsNothing() || OutsideDamage(node)) return;
    const auto* group = node.Get<ui::CanvasGroup>();
    if (group && group->Alpha() <= 0) return;
    // Pushed even without a group, so the single PopAlpha at the end matches. The early returns
    // must stay above it.
    painter.PushAlpha(group ? group->Alpha() : 1.0);

    const ui::Affine a = node.RectToCanvas();
    cairo_matrix_t local{a.a, a.b, a.c, a.d, a.tx, a.ty};
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &local, &base);  // the node's frame, then canvas -> pixels
    // Replaces the parent's matrix instead of adding to it, as the node's transform already leads
    // to canvas units; children therefore get the same base.
    cairo_set_matrix(painter.Cairo(), &m);
    const ui::Vec2 size = node.RectSize();
    DrawImage(node, painter, size.x, size.y);
    DrawText(node, painter, size.x, size.y);
    DrawIcon(node, painter, size.x, size.y);
    if (&node == _focusedText) DrawCaret(node, painter, size.x, size.y);
    if (!_hooks.empty()) DrawHookOf(node, painter, size.x, size.y);

    // Set after the node's own drawing, so its shadow is not cut off. Cairo keeps the clip in
    // place when the children change the matrix.
    if (node.ClipsChildren()) painter.PushClip({0, 0, size.x, size.y});
    for (const auto& child : node.Children()) DrawNode(*child, painter, base);
    if (node.ClipsChildren()) painter.PopClip();
    painter.PopAlpha();
}

namespace {

// Square corners on one side: the rounded shape reaches a radius past that side and is cut
// along it. Its shadow keeps to the rounded side of the cut.
struct CutShape {
    PaintRect rounded;
    PaintRect shadowSide;
};

std::optional<CutShape> CutOf(const ui::Image& image, double w, double h) {
    const double r = std::clamp(double(image.CornerRadius()), 0.0, std::min(w, h) / 2);
    if (image.RoundCorners() == ui::Corners::All || r <= 0) return std::nullopt;
    constexpr double kFar = 1e5;
    if (image.RoundCorners() == ui::Corners::Top) {
        return CutShape{{0, 0, w, h + r}, {-kFar, -kFar, w + 2 * kFar, h + kFar}};
    }
    return CutShape{{0, -r, w, h + r}, {-kFar, 0, w + 2 * kFar, h + kFar}};
}

// The image's picture, gradient or plain colour over the node's rect (w by h).
void DrawFill(const ui::Node& node, const ui::Image& image, Painter& painter, ui::Color color,
              double radius, double w, double h) {
    const PaintRect rect{0, 0, w, h};
    const auto* gradient = node.Get<ui::Gradient>();
    const auto& texture = image.GetTexture();
    if (texture) {
        const auto fit = image.PreserveAspect() ? TextureFit::Contain : TextureFit::Stretch;
        if (gradient) {
            const LinearGradient g = MakeGradient(*gradient, ui::Color::White(), w, h);
            painter.DrawTexture(texture, rect, ToPaint(color), fit, radius, &g);
        } else {
            painter.DrawTexture(texture, rect, ToPaint(color), fit, radius);
        }
    } else if (gradient) {
        painter.FillLinearGradient(rect, radius, MakeGradient(*gradient, color, w, h));
    } else {
        painter.FillRoundedRect(rect, radius, ToPaint(color));
    }
}

}  // namespace

void Renderer::DrawImage(const ui::Node& node, Painter& painter, double w, double h) {
    const auto* image = node.Get<ui::Image>();
    if (!image) return;
    ui::Color color = image->GetColor();
    if (const auto* button = node.Get<ui::Button>()) color = color * button->Tint();
    if (color.a <= 0) return;
    const PaintRect rect{0, 0, w, h};
    double radius = image->CornerRadius();
    const std::optional<CutShape> cut = CutOf(*image, w, h);
    if (const ui::Shadow* s = image->GetShadow()) {
        PaintColor shadowColor = ToPaint(s->color);
        shadowColor.a *= color.a;
        // A plain opaque card hides the middle of its own shadow.
        const bool opaque = !image->GetTexture() && !node.Get<ui::Gradient>() && color.a >= 1 &&
                            painter.Alpha() >= 1;
        if (cut) painter.PushClip(cut->shadowSide);
        painter.DrawShadow(cut ? cut->rounded : rect, radius,
                           PaintShadow{s->offset.x, s->offset.y, s->blur, shadowColor}, opaque);
        if (cut) painter.PopClip();
    }
    // A cut shape is a clip: the longer rounded rect, then the node's own rect; the picture
    // fills it square.
    if (cut) {
        painter.PushClip(cut->rounded, radius);
        painter.PushClip(rect);
        radius = 0;
    }
    DrawFill(node, *image, painter, color, radius, w, h);
    if (cut) {
        painter.PopClip();
        painter.PopClip();
    }
}

void Renderer::DrawText(const ui::Node& node, Painter& painter, double w, double h) {
    const auto* text = node.Get<ui::Text>();
    if (!text || text->Value().empty() || text->Style().color.a <= 0) return;
    // Height enters the layout only when an ellipsis is wanted. Otherwise 0 is passed, and a
    // change of height moves the origin without a new layout.
    const auto& style = text->Style();
    const auto& layout =
        Layout(node, 0, text->Value(), style, float(w), style.ellipsis ? float(h) : 0);
    const ui::Vec2 origin = layout.Origin({float(w), float(h)});
    painter.DrawLayout(layout.Layout(), origin.x, origin.y, ToPaint(style.color));
}

void Renderer::DrawIcon(const ui::Node& node, Painter& painter, double w, double h) {
    const auto* icon = node.Get<ui::Icon>();
    if (!icon || icon->Codepoint() == 0 || icon->GetColor().a <= 0) return;
    const auto& layout = Layout(node, 1, icon->Glyph(), icon->GlyphStyle(), float(w), 0);
    const ui::Vec2 origin = layout.Origin({float(w), float(h)});
    painter.DrawLayout(layout.Layout(), origin.x, origin.y, ToPaint(icon->GetColor()));
}

// A steady caret after the text of the field being edited (the field is drawn again whenever
// its text or focus changes, so no blinking is needed to see where typing goes).
void Renderer::DrawCaret(const ui::Node& node, Painter& painter, double w, double h) {
    const auto* text = node.Get<ui::Text>();
    if (!text) return;
    const auto& style = text->Style();
    // Has its own slot because its height is always 0; sharing slot 0 would rebuild the layout
    // twice a frame for text with an ellipsis.
    const auto& layout = Layout(node, 2, text->Value(), style, float(w), 0);
    PangoRectangle strong;
    // Pango counts this index in bytes, as size() does, so it means the place after the last
    // character.
    pango_layout_get_cursor_pos(layout.Layout(), int(text->Value().size()), &strong, nullptr);
    const ui::Vec2 origin = layout.Origin({float(w), float(h)});
    // Pango positions are in 1/PANGO_SCALE units: 20480 / 1024 = 20 canvas units.
    const double x = origin.x + double(strong.x) / PANGO_SCALE;
    const double y = origin.y + double(strong.y) / PANGO_SCALE;
    const double height = std::max(double(strong.height) / PANGO_SCALE, double(style.size));
    // Full alpha shows the caret even when the text colour is clear; group alpha still applies.
    painter.FillRect({x, y, 3, height}, ToPaint(style.color.WithAlpha(1)));
}

void Renderer::DrawHookOf(const ui::Node& node, Painter& painter, double w, double h) {
    const auto it = _hooks.find(&node);
    if (it == _hooks.end() || !it->second.first || !it->second.second) return;
    cairo_t* cr = painter.Cairo();
    // Keeps the hook's changes to matrix, clip or source away from the children. Alpha is handed
    // over because the hook draws past the Painter.
    cairo_save(cr);
    it->second.second(cr, w, h, painter.Alpha());
    cairo_restore(cr);
}

void Renderer::SetDrawHook(const ui::Node& node, DrawHook hook) {
    // Replaces any earlier hook of the node. The reference beside the raw key is what tells
    // Render() that the node is gone.
    _hooks[&node] = {node.Ref(), std::move(hook)};
    Invalidate();
}

void Renderer::ClearDrawHook(const ui::Node& node) {
    if (_hooks.erase(&node)) Invalidate();
}

// Slots keep a node's text (0), icon (1) and caret (2) layouts apart. The returned reference lasts
// until that entry is rebuilt or swept.
const ui::TextLayout& Renderer::Layout(const ui::Node& node, int slot, const std::string& text,
                                       const ui::TextStyle& style, float width, float height) {
    CachedLayout& entry = _layouts[{&node, slot}];
    // Colour is not compared, so entry.style may hold an old one; callers take it from the live
    // style.
    const bool fresh = entry.layout && entry.text == text && entry.width == width &&
                       entry.height == height && SameLayoutStyle(entry.style, style);
    if (!fresh) {
        entry.layout = std::make_unique<ui::TextLayout>(text, style, width, height);
        entry.text = text;
        entry.style = style;
        entry.width = width;
        entry.height = height;
    }
    // Stamped on a cache hit too, or the sweep would drop layouts still in use.
    entry.usedInFrame = _framesDrawn;
    return *entry.layout;
}

void Renderer::SweepLayouts() {
    // Layouts of nodes not drawn this frame go: the node may be gone.
    std::erase_if(_layouts,
                  [this](const auto& kv) { return kv.second.usedInFrame != _framesDrawn; });
}

}  // namespace engine
