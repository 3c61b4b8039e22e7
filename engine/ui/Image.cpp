/*
 * Holds the look of a picture and reports changes through Changed(). Most setters return early
 * when the value is the one already held, so repeating a call costs no repaint.
 */
#include "engine/ui/Image.h"

#include "engine/base/Texture.h"

namespace engine::ui {

Image::Image(Node& owner) : Element(owner) {}

void Image::SetTexture(std::shared_ptr<const Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    Changed();
}

void Image::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    Changed();
}

void Image::SetCornerRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    Changed();
}

void Image::SetRoundCorners(Corners corners) {
    if (corners == _corners) return;
    _corners = corners;
    Changed();
}

void Image::SetPreserveAspect(bool on) {
    if (on == _preserveAspect) return;
    _preserveAspect = on;
    Changed();
}

void Image::SetShadow(const Shadow& shadow) {
    // Not compared with the old shadow: setting an equal one still counts as a change.
    _shadow = shadow;
    _hasShadow = true;
    Changed();
}

void Image::ClearShadow() {
    if (!_hasShadow) return;
    // Only the flag is cleared; GetShadow() then returns nullptr although _shadow keeps its
    // values.
    _hasShadow = false;
    Changed();
}

}  // namespace engine::ui
