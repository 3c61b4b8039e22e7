#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Texture.h"
#include "engine/render/Handles.h"
#include "engine/render/Painter.h"
#include "engine/render/ShadowCache.h"
#include "engine/render/TextureSurfaces.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {
class Canvas;
class Node;
class TextLayout;
}  // namespace engine::ui

namespace engine {

// Draws a UI canvas into an ARGB image of the output's pixel size (canvas units scaled by
// pixel width / 1080, so text is rasterised at the size it is seen). A frame is drawn only when
// the canvas changed since the last one, or the size did; when only damage was marked
// (Canvas::MarkDamaged), just the damaged pixels are painted again.
class Renderer {
  public:
    Renderer(int pixelWidth, int pixelHeight);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    void Resize(int pixelWidth, int pixelHeight);
    // Draws the canvas if it changed, or its damaged region; true when pixels were drawn.
    bool Render(const ui::Canvas& canvas);
    // The next Render() draws whatever the canvas says.
    void Invalidate() { _drawnVersion = 0; }

    // The last drawn frame (premultiplied ARGB32).
    const Texture& Frame() const { return *_frame; }
    int Width() const { return _frame->Width(); }
    int Height() const { return _frame->Height(); }
    // Pixels a canvas unit.
    double Scale() const;
    uint64_t FramesDrawn() const { return _framesDrawn; }
    // Of those, the frames that repainted only a damaged region.
    uint64_t PartialFramesDrawn() const { return _partialFramesDrawn; }
    // The frame pixels the last drawn frame changed: all of them, or the damaged box.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    const PixelBox& LastDrawn() const { return _lastDrawn; }

    // What shows where no node draws: opaque in a window; clear for a shaped one, whose
    // clear pixels are cut away.
    PaintColor clearColor{0, 0, 0, 1};

    // Custom drawing for one node (the character, say): called after the node's image and text,
    // before its children, with the context in the node's own frame (top-left origin, y down,
    // canvas units) and the group alpha to honour. The hook's owner calls the node's
    // MarkChanged() when its picture moves; the hook goes when the node does.
    using DrawHook = std::function<void(cairo_t* cr, double width, double height, double alpha)>;
    void SetDrawHook(const ui::Node& node, DrawHook hook);
    void ClearDrawHook(const ui::Node& node);

  private:
    struct CachedLayout {
        std::string text;
        ui::TextStyle style;
        float width = 0, height = 0;
        std::unique_ptr<ui::TextLayout> layout;
        uint64_t usedInFrame = 0;
    };

    void DrawNode(const ui::Node& node, Painter& painter, const cairo_matrix_t& base);
    bool OutsideDamage(const ui::Node& node) const;
    void DrawImage(const ui::Node& node, Painter& painter, double w, double h);
    void DrawText(const ui::Node& node, Painter& painter, double w, double h);
    void DrawIcon(const ui::Node& node, Painter& painter, double w, double h);
    void DrawCaret(const ui::Node& node, Painter& painter, double w, double h);
    void DrawHookOf(const ui::Node& node, Painter& painter, double w, double h);
    const ui::TextLayout& Layout(const ui::Node& node, int slot, const std::string& text,
                                 const ui::TextStyle& style, float width, float height);
    void SweepLayouts();

    std::unique_ptr<Texture> _frame;
    SurfacePtr _surface;  // over _frame's pixels
    ShadowCache _shadows;
    TextureSurfaces _textures;
    // Laid-out texts by (node, slot), kept while the text and its box stay the same.
    std::map<std::pair<const ui::Node*, int>, CachedLayout> _layouts;
    const ui::Canvas* _drawnCanvas = nullptr;
    uint64_t _drawnVersion = 0;
    uint64_t _framesDrawn = 0;
    uint64_t _partialFramesDrawn = 0;
    PixelBox _lastDrawn;
    bool _partial = false;  // this frame repaints only _damage (canvas units)
    ui::Rect _damage;
    const ui::Node* _focusedText = nullptr;  // text node of the field being edited, this frame
    std::map<const ui::Node*, std::pair<ui::NodeRef, DrawHook>> _hooks;
};

}  // namespace engine
