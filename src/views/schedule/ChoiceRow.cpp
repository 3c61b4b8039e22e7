/*
 * Builds one option row of a chooser under a given parent and hands back pointers to its toggle,
 * label and selection border. Restyling a row sets just the label's colour and the border's alpha;
 * the toggle's own state is left alone, so the caller keeps the two in step.
 */
#include "src/views/schedule/ChoiceRow.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

ChoiceRow BuildChoiceRow(ui::Node& parent, const std::string& name, int index,
                         const std::string& text) {
    // Rows are 116 high at a pitch of 132, which leaves 16 between them: index 2 starts 264 below
    // the parent's top.
    auto& row = parent.Add(name)
                    .Anchor({0, 1}, {1, 1})
                    .Pivot({0.5f, 1})
                    .Size({-96, 116})
                    .Pos({0, -132.0f * static_cast<float>(index)});
    row.Image(Look::Field).Radius(Look::ButtonRadius);
    auto& border = row.Add(name + "Border")
                       .Stretch()
                       .Image(Look::AccentSoft)
                       .Radius(Look::ButtonRadius)
                       .Raycast(false);
    border.Add("Check")
        .Anchor({1, 0.5f})
        .Pivot({1, 0.5f})
        .Pos({-32, 0})
        .Size({64, 64})
        .Icon("check", 48, Look::Chosen.ink)
        .Raycast(false);
    auto& label = row.Add(name + "Label").Stretch({40, 0}, {-120, 0}).Raycast(false);
    label.Text(text, Look::Body().Align(ui::HAlign::Left));
    ChoiceRow out;
    out.toggle = &row.Ensure<ui::Toggle>();
    out.label = label.Get<ui::Text>();
    out.border = &border.Group();
    // Fill and tick share the border's group, so this one alpha hides both until HighlightChoice
    // turns the row on.
    out.border->SetAlpha(0);
    return out;
}

void HighlightChoice(const ChoiceRow& row, bool on, ui::Color colorOn, ui::Color colorOff) {
    row.label->SetColor(on ? colorOn : colorOff);
    row.border->SetAlpha(on ? 1.0f : 0.0f);
}

}  // namespace KeltoProject::UiViews::Schedule
