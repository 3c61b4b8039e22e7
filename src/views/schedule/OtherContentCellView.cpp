/*
 * Lays out and fills the row of a later item, with the name on top and the date and time-left chip
 * below. SetData runs each time the cell takes a row, and FitText can be repeated once the layout
 * is known.
 */
#include "src/views/schedule/OtherContentCellView.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/TextExtension.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

OtherContentCellView::OtherContentCellView(ui::Node& node) : ListCell(node) {
    Content = &node.Add("Content")
                   .Anchor({0, 1}, {1, 1})
                   .Pivot({0.5f, 1})
                   .Offsets({64, -100}, {-64, -36});
    Content->Text("", Look::CardTitle().Align(ui::HAlign::Left).Wrap(ui::TextWrap::None));
    // The right inset of 320 keeps the date clear of the chip, which at its initial width reaches
    // 64 + 220 = 284 units in.
    Deadline =
        &node.Add("Deadline").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Offsets({64, 40}, {-320, 92});
    Deadline->Text("", Look::Secondary().Align(ui::HAlign::Left));
    // The time left as a chip at the row's right end, level with the date.
    auto& chip =
        node.Add("ProgressChip").Anchor({1, 0}).Pivot({1, 0}).Pos({-64, 38}).Size({220, 56});
    chip.Image(Look::AccentSoft).Radius(Look::Pill(56)).Raycast(false);
    Progress = &chip.Add("Progress").Stretch();
    Progress->Text("", Look::SmallLabel()
                           .Weight(ui::FontWeight::Medium)
                           .Colour(Look::Chosen.ink)
                           .Align(ui::HAlign::Center));
    Line = &node.Add("Line").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Offsets({64, 0}, {-64, 2});
    Line->Image(Look::Divider).Raycast(false);
}

void OtherContentCellView::SetData(const OtherContentItem& item) {
    _textStr = item.Content;
    Deadline->Get<ui::Text>()->SetText(item.DeadLine);
    auto& progress = *Progress->Get<ui::Text>();
    progress.SetText(item.Progress);
    // The chip grows with its text.
    auto& chip = *Progress->Parent();
    // A text 100 wide gives 148 and is raised to 160, one 150 wide gives 198. The pivot on the
    // right makes the chip grow leftwards.
    chip.SetSizeDelta({std::max(160.0f, progress.PreferredWidth() + 48), chip.SizeDelta().y});
    Line->SetActive(!item.IsLast);
    FitText();
}

// Cuts from the full name in _textStr and not from the label, so a repeated call never shortens an
// already shortened text.
void OtherContentCellView::FitText() {
    TextExtension::SetTextWithEllipsis(*Content->Get<ui::Text>(), _textStr);
}

}  // namespace KeltoProject::UiViews::Schedule
