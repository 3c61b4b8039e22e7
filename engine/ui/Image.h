#pragma once

#include <memory>

#include "engine/ui/Color.h"
#include "engine/ui/Element.h"
#include "engine/ui/Geometry.h"

namespace engine {
class Texture;
}

namespace engine::ui {

// A drop shadow behind an image.
struct Shadow {
    Color color = Color::Black().WithAlpha(0.25f);
    Vec2 offset{0, 2};  // canvas units, y down
    float blur = 4;
};

// A picture filling its node's rect: a texture (stretched to the rect) tinted by `color`, or,
// without texture, a solid fill in `color`. Corners rounded by the radius (clamped to half the
// shorter side by the renderer). Draws nothing when the final alpha is 0.
class Image : public Element {
  public:
    explicit Image(Node& owner);

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float CornerRadius() const { return _radius; }
    void SetCornerRadius(float radius);
    Corners RoundCorners() const { return _corners; }
    void SetRoundCorners(Corners corners);
    // Keeps the texture's aspect ratio inside the rect (fit), instead of stretching.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);
    const Shadow* GetShadow() const { return _hasShadow ? &_shadow : nullptr; }
    void SetShadow(const Shadow& shadow);
    void ClearShadow();

  private:
    std::shared_ptr<const Texture> _texture;
    Color _color = Color::White();
    float _radius = 0;
    Corners _corners = Corners::All;
    bool _preserveAspect = false;
    bool _hasShadow = false;
    Shadow _shadow;
};

}  // namespace engine::ui
