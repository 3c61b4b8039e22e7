/*
 * Fits a character into a UI node, paints her through the renderer's hook and limits repaints to
 * the parts that changed. Draw records where each part's pixels were put; Sync, run after the
 * character's update, compares the new pose with that record and damages the old and new boxes.
 * Both go through Placements in device pixels, indexed by rig node. Sync also moves the hit-area
 * child nodes, while HitTest takes a canvas point back to model units and asks the character.
 */
#include "engine/puppet/CharacterView.h"

#include <algorithm>
#include <cmath>

#include "engine/puppet/Character.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace engine::puppet {

namespace {

// The order is that of cairo's fields: xx, yx, xy, yy, x0, y0.
cairo_matrix_t ToCairo(const ui::Affine& a) {
    return {a.a, a.b, a.c, a.d, a.tx, a.ty};
}

// The half pixel of slack lets a box starting at 9.6 pass for a region starting at 10.
bool Inside(const double box[4], double x0, double y0, double x1, double y1) {
    constexpr double kSlack = 0.5;
    return box[0] >= x0 - kSlack && box[1] >= y0 - kSlack && box[2] <= x1 + kSlack &&
           box[3] <= y1 + kSlack;
}

// While any is false the contents of into are not read, so callers may pass an uninitialised box.
// They must not use it until any is true.
void Grow(double into[4], const double box[4], bool& any) {
    if (!any) {
        std::copy(box, box + 4, into);
        any = true;
        return;
    }
    into[0] = std::min(into[0], box[0]);
    into[1] = std::min(into[1], box[1]);
    into[2] = std::max(into[2], box[2]);
    into[3] = std::max(into[3], box[3]);
}

}  // namespace

CharacterView::CharacterView(Character& character, ui::Node& node, Renderer& renderer)
    : _character(character), _node(node), _nodeRef(node.Ref()), _renderer(renderer) {
    for (const auto& name : _character.HitAreaNames()) {
        ui::Node& child = _node.Add(name);
        child.SetDrawsNothing(true).Raycast(false);
        // Anchor and pivot share the parent's top-left corner, which SyncHitNodes relies on when
        // it sets positions.
        child.Anchor({0, 1}, {0, 1}).Pivot({0, 1});
        _hitNodes.emplace_back(name, child.Ref());
    }
    SyncHitNodes();
    _character.Surfaces().SetSettleSeconds(kSettleSeconds);
    // The hook's frame is the node's rect, the one ModelToNode fits her into.
    _renderer.SetDrawHook(_node,
                          [this](cairo_t* cr, double, double, double alpha) { Draw(cr, alpha); });
}

// The node may be gone before the view. The reference tells, and _node must not be touched then.
// Otherwise the hook has to be cleared, because its lambda holds this.
CharacterView::~CharacterView() {
    if (!_nodeRef) return;
    _renderer.ClearDrawHook(_node);
    for (auto& [name, ref] : _hitNodes) {
        if (ui::Node* n = ref.Get()) n->Destroy();
    }
}

// The smaller ratio wins, and spare height goes above her. A 200 by 250 model in a 400 by 600 node
// gets min(2, 2.4) = 2, with offsets 0 across and 100 down. A negative node size gives scale 0,
// which HitTest meets as a matrix without an inverse.
cairo_matrix_t CharacterView::ModelToNode() const {
    const auto& rig = _character.GetRig();
    const ui::Vec2 size = _node.RectSize();
    const double s = std::max(0.0, double(std::min(size.x / rig.width, size.y / rig.height)));
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, (size.x - rig.width * s) / 2, size.y - rig.height * s);
    cairo_matrix_scale(&m, s, s);
    return m;
}

cairo_matrix_t CharacterView::ModelToCanvas() const {
    const cairo_matrix_t modelToNode = ModelToNode();
    const cairo_matrix_t nodeToCanvas = ToCairo(_node.RectToCanvas());
    cairo_matrix_t out;
    // cairo applies the first matrix first, so this goes from model to node and then to canvas.
    cairo_matrix_multiply(&out, &modelToNode, &nodeToCanvas);
    return out;
}

// Has to agree with the matrix Draw reads from its context, since Sync compares corners computed
// from the two.
cairo_matrix_t CharacterView::ModelToDevice() const {
    const cairo_matrix_t modelToCanvas = ModelToCanvas();
    cairo_matrix_t canvasToPixels, out;
    cairo_matrix_init_scale(&canvasToPixels, _renderer.Scale(), _renderer.Scale());
    cairo_matrix_multiply(&out, &modelToCanvas, &canvasToPixels);
    return out;
}

ui::Rect CharacterView::DrawnBounds() const {
    double box[4];
    bool any = false;
    // Given a matrix to the canvas, Placements returns its boxes in canvas units instead of device
    // pixels.
    for (const Placement& p : Placements(ModelToCanvas())) {
        if (p.shown) Grow(box, p.box, any);
    }
    if (!any) return {};
    return {float(box[0]), float(box[1]), float(box[2] - box[0]), float(box[3] - box[1])};
}

std::optional<ui::Vec2> CharacterView::PartCentre(std::string_view nodeId) const {
    const int node = _character.GetRig().NodeIndex(nodeId);
    if (node < 0) return std::nullopt;
    const auto& ink = _character.Surfaces().Ink(size_t(node));
    if (ink.Empty()) return std::nullopt;
    cairo_matrix_t m;
    const cairo_matrix_t modelToCanvas = ModelToCanvas();
    cairo_matrix_multiply(&m, &_character.Pose().Node(size_t(node)).world, &modelToCanvas);
    // An affine map takes the middle of a box to the middle of its image, so one point is enough
    // even for a turned part.
    double x = ink.x + ink.width / 2, y = ink.y + ink.height / 2;
    cairo_matrix_transform_point(&m, &x, &y);
    return ui::Vec2{float(x), float(y)};
}

// The result has one entry per rig node, in the same order. Parts that show nothing keep their
// slot with shown false, so the same index can be compared between frames.
std::vector<CharacterView::Placement> CharacterView::Placements(
    const cairo_matrix_t& modelToDevice) const {
    const auto& rig = _character.GetRig();
    const auto& pose = _character.Pose();
    std::vector<Placement> out(rig.nodes.size());
    for (size_t i = 0; i < rig.nodes.size(); ++i) {
        const auto& state = pose.Node(i);
        const auto& ink = _character.Surfaces().Ink(i);
        if (!rig.nodes[i].draw || !state.visible || state.opacity <= 0 || ink.Empty()) continue;
        Placement& p = out[i];
        p.shown = true;
        p.opacity = state.opacity;
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &state.world, &modelToDevice);
        const double xs[4] = {ink.x, ink.x + ink.width, ink.x, ink.x + ink.width};
        const double ys[4] = {ink.y, ink.y, ink.y + ink.height, ink.y + ink.height};
        p.box[0] = p.box[1] = INFINITY;
        p.box[2] = p.box[3] = -INFINITY;
        // All four corners are mapped, because a turned part's bounds can come from any of them.
        // They are stored in a fixed order so that Sync can measure how far each one moved.
        for (int k = 0; k < 4; ++k) {
            double x = xs[k], y = ys[k];
            cairo_matrix_transform_point(&m, &x, &y);
            p.corners[2 * k] = x;
            p.corners[2 * k + 1] = y;
            p.box[0] = std::min(p.box[0], x);
            p.box[1] = std::min(p.box[1], y);
            p.box[2] = std::max(p.box[2], x);
            p.box[3] = std::max(p.box[3], y);
        }
    }
    return out;
}

void CharacterView::Draw(cairo_t* cr, double alpha) {
    const cairo_matrix_t modelToNode = ModelToNode();
    cairo_transform(cr, &modelToNode);
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    std::vector<Placement> now = Placements(device);
    double bounds[4] = {0, 0, 0, 0};
    bool any = false;
    for (const Placement& p : now) {
        if (p.shown) Grow(bounds, p.box, any);
    }
    _light.Paint(cr, PartSurfaces::ScaleOf(device), alpha,
                 [this](cairo_t* c, double a) { _character.Draw(c, a); }, bounds);

    // Remember what the frame now shows. A part only partly repainted (the damage clip cut
    // through it) keeps its old record, so it is damaged again once it has moved enough.
    const double scale = PartSurfaces::ScaleOf(device);
    // Clip extents come back in user space, so the identity matrix is set for a moment to get them
    // in device pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_restore(cr);
    // The record is replaced whole when there is nothing comparable to keep: no earlier draw,
    // another node count, or a scale off by more than one part in ten thousand.
    const bool fresh = !_hasDrawn || _drawn.size() != now.size() ||
                       std::abs(scale - _drawnScale) > _drawnScale * 1e-4;
    if (fresh) {
        _drawn = std::move(now);
        _drawnScale = scale;
        _hasDrawn = true;
        return;
    }
    const double fw = _renderer.Width(), fh = _renderer.Height();
    auto covered = [&](const Placement& p) {
        if (!p.shown) return true;
        // Only the part of the box inside the frame can have been painted. In a frame 100 wide, a
        // box from 90 to 120 needs a clip covering just 90 to 100.
        const double box[4] = {std::max(p.box[0], 0.0), std::max(p.box[1], 0.0),
                               std::min(p.box[2], fw), std::min(p.box[3], fh)};
        if (box[2] <= box[0] || box[3] <= box[1]) return true;  // off the frame
        return Inside(box, x0, y0, x1, y1);
    };
    for (size_t i = 0; i < now.size(); ++i) {
        // The old place must be covered as well as the new one, otherwise pixels left behind there
        // would be forgotten and not damaged again.
        if (covered(now[i]) && covered(_drawn[i])) _drawn[i] = now[i];
    }
}

void CharacterView::SetLight(const FigureLight& light) {
    // An equal light costs no repaint. A changed one must mark the node itself, as Sync compares
    // only positions, opacity and visibility.
    if (light == _light) return;
    _light = light;
    _node.MarkChanged();
}

// Call it after the character's update, so the comparison uses the new pose.
void CharacterView::Sync() {
    if (!_nodeRef || !_node.ActiveInHierarchy()) return;
    SyncHitNodes();
    if (!_hasDrawn) return;  // the first frame draws her whole anyway
    const cairo_matrix_t device = ModelToDevice();
    const double scale = PartSurfaces::ScaleOf(device);
    // A new scale: one full frame with the old pictures stretched.
    if (std::abs(scale - _drawnScale) > _drawnScale * 1e-4) {
        _node.MarkChanged();
        return;
    }
    // Once it has held a moment her parts are rasterised anew for it on the workers; each
    // group of them is damaged when its new pictures show.
    auto& surfaces = _character.Surfaces();
    const std::vector<Placement> now = Placements(device);
    double damage[4];
    bool any = false;
    bool urgent = false;  // something showed, hid, faded or moved fast
    for (size_t i = 0; i < now.size() && i < _drawn.size(); ++i) {
        // The comparison is with what was last drawn, not with the last Sync, so small steps add
        // up: at 0.2 pixels a frame, the third frame reaches 0.6 and passes kMovePixels.
        const Placement& a = _drawn[i];
        const Placement& b = now[i];
        bool changed = a.shown != b.shown;
        double moved = 0;
        if (!changed && b.shown) {
            // Half a step of an 8-bit channel; a smaller fade is not worth a repaint.
            changed = std::abs(a.opacity - b.opacity) > 0.5f / 255;
            for (int k = 0; k < 4; ++k) {
                moved = std::max(moved, std::hypot(a.corners[2 * k] - b.corners[2 * k],
                                                   a.corners[2 * k + 1] - b.corners[2 * k + 1]));
            }
        }
        urgent = urgent || changed || moved > kSlowPixels;
        if (!changed && moved <= kMovePixels) continue;
        // The old box has to be repainted to clear the part from there, the new one to show it.
        if (a.shown) Grow(damage, a.box, any);
        if (b.shown) Grow(damage, b.box, any);
    }
    ++_syncsSinceDamage;
    ui::Canvas* canvas = _node.GetCanvas();
    // A slow drift (her idle sway and breath) is drawn every few frames: steps stay under a
    // pixel and a half, so it reads just as smooth for a fraction of the redraws.
    bool damaged = any && canvas && (urgent || _syncsSinceDamage >= kSlowFrames);
    // Pictures the workers finished for a new scale show in this very frame.
    surfaces.Advance(_character.GetRig(), _character.Pose(), scale, _character.Time());
    // New pictures need a repaint even where the part stands still, which the comparison above
    // does not notice. Slow moves already gathered in the damage box are then drawn along with
    // them.
    for (const size_t i : surfaces.TakeReady()) {
        if (i >= now.size() || i >= _drawn.size()) continue;
        if (_drawn[i].shown) Grow(damage, _drawn[i].box, any);
        if (now[i].shown) Grow(damage, now[i].box, any);
        damaged = any && canvas;
    }
    // Slow movement that is held back is not lost: _drawn stays as it was, so the next Sync finds
    // it again while the counter runs on.
    if (!damaged) return;
    _syncsSinceDamage = 0;
    // A pixel of room: bilinear edges reach half a pixel past the ink.
    const double s = _renderer.Scale();
    // Device pixels become canvas units here. At a scale of 2, damage from 100 to 200 gives a
    // start of 49 and a length of 52.
    canvas->MarkDamaged({float((damage[0] - 2) / s), float((damage[1] - 2) / s),
                         float((damage[2] - damage[0] + 4) / s),
                         float((damage[3] - damage[1] + 4) / s)});
}

void CharacterView::SyncHitNodes() {
    const cairo_matrix_t m = ModelToNode();
    for (auto& [name, ref] : _hitNodes) {
        ui::Node* child = ref.Get();
        if (!child) continue;
        double box[4];
        // A name with no visible area has no box, so its node is switched off until one shows
        // again.
        if (!_character.HitAreaBounds(name, box)) {
            child->SetActive(false);
            continue;
        }
        double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
        // Two opposite corners are enough, because ModelToNode only scales and shifts.
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        child->SetActive(true);
        // The frame's y runs down while node positions run up from the top-left anchor, hence the
        // minus: a top edge 30 below the node's top becomes -30.
        child->Pos({float(x0), float(-y0)}).Size({float(x1 - x0), float(y1 - y0)});
    }
}

std::vector<std::string> CharacterView::HitTest(ui::Vec2 canvasPoint, size_t max) const {
    if (!_nodeRef || !_node.ActiveInHierarchy()) return {};
    cairo_matrix_t nodeToCanvas = ToCairo(_node.RectToCanvas());
    cairo_matrix_t modelToNode = ModelToNode();
    // Each matrix is inverted in place and applied in reverse order, canvas to node and then node
    // to model. A node with no area has no inverse, and nothing is hit.
    if (cairo_matrix_invert(&nodeToCanvas) != CAIRO_STATUS_SUCCESS ||
        cairo_matrix_invert(&modelToNode) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    double x = canvasPoint.x, y = canvasPoint.y;
    cairo_matrix_transform_point(&nodeToCanvas, &x, &y);
    cairo_matrix_transform_point(&modelToNode, &x, &y);
    return _character.HitTest(x, y, max);
}

}  // namespace engine::puppet
