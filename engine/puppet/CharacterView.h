#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/puppet/FigureLight.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"

namespace engine {
class Renderer;
namespace ui {
class Node;
}
}  // namespace engine

namespace engine::puppet {

class Character;

// Puts a character on a UI node: she is drawn fitted into the node's rect (contain, centred
// horizontally, the model's bottom edge on the node's bottom edge) through the renderer's draw
// hook. One child node per hit-area name (not raycast targets, drawing nothing) follows her
// areas, so scripts and the tree dump can find "Character/Head". Only where she moved is
// repainted.
class CharacterView {
  public:
    CharacterView(Character& character, ui::Node& node, Renderer& renderer);
    CharacterView(const CharacterView&) = delete;
    CharacterView& operator=(const CharacterView&) = delete;
    ~CharacterView();

    // After Character::Update, once a frame: the hit-area nodes' rects, and canvas damage where
    // a part's pixels moved (by more than half a pixel) or its opacity or visibility changed.
    void Sync();
    // Hit-area names under a canvas point, front to back, at most `max`.
    std::vector<std::string> HitTest(ui::Vec2 canvasPoint, size_t max = 4) const;
    ui::Node& GetNode() const { return _node; }
    // The light of the scene she stands in, over all of her; a change repaints her whole.
    void SetLight(const FigureLight& light);
    const FigureLight& Light() const { return _light; }

    // Model units -> the node's rect frame (top-left origin, y down, canvas units).
    cairo_matrix_t ModelToNode() const;
    // Canvas box of all she shows as posed now (her crown is its top); empty without a pose
    // that shows anything.
    ui::Rect DrawnBounds() const;
    // Canvas point at the middle of a part's drawing as posed now, shown or not; none for an
    // id the rig lacks or a part with nothing drawn.
    std::optional<ui::Vec2> PartCentre(std::string_view nodeId) const;

    static constexpr double kMovePixels = 0.5;
    // Moves up to this far (device pixels since last drawn) are slow: redrawn every
    // kSlowFrames frames (12 Hz), which her idle sway and breath need no more than: on a phone
    // screen her head's sway steps about a pixel, in a desktop window under half a pixel.
    static constexpr double kSlowPixels = 1.5;
    static constexpr int kSlowFrames = 5;
    // A resize is over once her scale has held this long; only then are parts rasterised anew.
    static constexpr double kSettleSeconds = 0.2;

  private:
    // Where a part was put on screen: its ink box's corners in device pixels.
    struct Placement {
        bool shown = false;
        float opacity = 0;
        double corners[8] = {};
        double box[4] = {};  // device bounds
    };

    void Draw(cairo_t* cr, double alpha);
    std::vector<Placement> Placements(const cairo_matrix_t& modelToDevice) const;
    cairo_matrix_t ModelToCanvas() const;
    cairo_matrix_t ModelToDevice() const;
    void SyncHitNodes();

    Character& _character;
    ui::Node& _node;
    ui::NodeRef _nodeRef;
    Renderer& _renderer;
    std::vector<std::pair<std::string, ui::NodeRef>> _hitNodes;
    FigureLight _light;
    std::vector<Placement> _drawn;  // what the frame shows now, per rig node
    bool _hasDrawn = false;
    double _drawnScale = 0;
    int _syncsSinceDamage = kSlowFrames;
};

}  // namespace engine::puppet
