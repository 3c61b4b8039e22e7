/*
 * Draws one number as a centred text and switches it between a plain and a chosen look.
 */
#include "src/views/components/timepicker/NumCellView.h"

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiComponent {

NumCellView::NumCellView(engine::ui::Node& node, engine::ui::Color defaultColor,
                         engine::ui::Color focusColor)
    : ListCell(node), DefaultColor(defaultColor), FocusColor(focusColor) {
    // Starts in the plain look, the same one ZoomOut restores.
    const auto style = Look::Body()
                           .Size(static_cast<float>(ZoomOutFontSize))
                           .Colour(DefaultColor)
                           .Align(engine::ui::HAlign::Center, engine::ui::VAlign::Middle)
                           .Wrap(engine::ui::TextWrap::None);
    Content = node.Add("Content").Stretch().Text("", style).Get<engine::ui::Text>();
}

// Leaves size and colour alone, so a reused cell keeps its last look until ZoomIn or ZoomOut is
// called.
void NumCellView::SetData(const std::string& str) {
    Content->SetText(str);
}

// Sets both size and colour outright, so repeated calls do no harm.
void NumCellView::ZoomIn() {
    Content->SetFontSize(static_cast<float>(ZoomInFontSize));
    Content->SetColor(FocusColor);
}

void NumCellView::ZoomOut() {
    Content->SetFontSize(static_cast<float>(ZoomOutFontSize));
    Content->SetColor(DefaultColor);
}

}  // namespace KeltoProject::UiComponent
