#pragma once

#include "engine/ui/Element.h"

namespace engine::ui {

// Keeps the node's width : height at `ratio`. WidthControlsHeight sets the height from the
// width, HeightControlsWidth the width from the height; FitInParent and EnvelopeParent size the
// node inside or around the parent (centred anchors). Applied when changed and in the layout pass.
class AspectRatioFitter : public Element {
  public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    using Element::Element;

    Mode GetMode() const { return _mode; }
    float Ratio() const { return _ratio; }
    void SetMode(Mode mode);
    void SetRatio(float ratio);
    void Apply();

  private:
    Mode _mode = Mode::None;
    float _ratio = 1;
};

}  // namespace engine::ui
