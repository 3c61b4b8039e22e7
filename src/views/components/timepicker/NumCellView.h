#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/ListCell.h"

namespace engine::ui {
class Text;
}

namespace KeltoProject::UiComponent {

// One number of a wheel. The chosen one is drawn larger and in the focus colour.
class NumCellView : public engine::ui::ListCell {
  public:
    // Builds the cell's label inside node.
    NumCellView(engine::ui::Node& node, engine::ui::Color defaultColor,
                engine::ui::Color focusColor);

    void SetData(const std::string& str);
    void ZoomIn();
    void ZoomOut();

    engine::ui::Text* Content = nullptr;
    int ZoomInFontSize = 40;
    int ZoomOutFontSize = 35;
    engine::ui::Color DefaultColor;
    engine::ui::Color FocusColor;
};

}  // namespace KeltoProject::UiComponent
