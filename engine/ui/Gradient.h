#pragma once

#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"

namespace engine::ui {

// A colour gradient laid over the node's image (the renderer multiplies the image by it). The
// position runs 0..1 from the top edge to the bottom (Vertical) or left to right (Horizontal);
// `offset` shifts it: the colour drawn at position u is Evaluate(u - offset).
class Gradient : public Element {
  public:
    enum class Direction { Vertical, Horizontal };
    struct ColorKey {
        float position;
        Color color;
    };
    struct AlphaKey {
        float position;
        float alpha;
    };

    explicit Gradient(Node& owner);

    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    const std::vector<ColorKey>& ColorKeys() const { return _colors; }
    const std::vector<AlphaKey>& AlphaKeys() const { return _alphas; }
    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    float Offset() const { return _offset; }
    void SetOffset(float offset);

    // Colour and alpha at a position (clamped to 0..1), keys interpolated linearly.
    Color Evaluate(float position) const;

  private:
    Direction _direction = Direction::Vertical;
    std::vector<ColorKey> _colors;
    std::vector<AlphaKey> _alphas;
    float _offset = 0;
};

}  // namespace engine::ui
