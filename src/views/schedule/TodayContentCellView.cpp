/*
 * Lays out one row of the day's time line and refills it from an item. The constructor puts the
 * finished and the unfinished mark at the same spot; SetData then shows exactly one of them and
 * picks the text colour to match. The name is fitted last, from a stored full copy.
 */
#include "src/views/schedule/TodayContentCellView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/TextExtension.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {
constexpr float kMarkX = 88;  // centre of the time line's marks
constexpr float TodayHeight = 125;
}  // namespace

TodayContentCellView::TodayContentCellView(ui::Node& node) : ListCell(node) {
    // From this row's mark down to the next row's (half a row below this one's bottom edge).
    Line = &node.Add("Line").Anchor({0, 0}, {0, 0.5f}).Pivot({0.5f, 0});
    // Four units wide around x 88. The lower end lies 125 / 2 = 62.5 past the bottom edge, which
    // meets the next mark only while rows are 125 tall.
    Line->Offsets({kMarkX - 2, -TodayHeight / 2}, {kMarkX + 2, 0});
    Line->Image(Look::AccentSoft).Raycast(false);
    UnFinishIcon = &node.Add("UnFinishIcon").Anchor({0, 0.5f}).Pos({kMarkX, 0}).Size({28, 28});
    UnFinishIcon->Image(Look::AccentOnCard.ink).Radius(14).Raycast(false);
    FinishIcon = &node.Add("FinishIcon").Anchor({0, 0.5f}).Pos({kMarkX, 0}).Size({48, 48});
    FinishIcon->Image(Look::FinishedMark.ground).Radius(24).Raycast(false);
    FinishIcon->Add("Check").Stretch().Icon("check", 36, Look::FinishedMark.ink).Raycast(false);
    Time = &node.Add("Time").Anchor({0, 0}, {0, 1}).Pivot({0, 0.5f}).Pos({150, 0}).Size({130, 0});
    Time->Text("", Look::Body().Weight(ui::FontWeight::Medium).Align(ui::HAlign::Left));
    Content = &node.Add("Content").Stretch({290, 0}, {-64, 0});
    Content->Text("", Look::Body().Align(ui::HAlign::Left).Wrap(ui::TextWrap::None));
    FinishLine =
        &node.Add("FinishLine").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Offsets({150, 0}, {-64, 2});
    FinishLine->Image(Look::Divider).Raycast(false);
}

void TodayContentCellView::SetData(const TodayContentItem& item) {
    textStr = item.Content;
    const ui::Color color = item.isFinish ? FinishTextColor : UnFinishTextColor;
    Time->Get<ui::Text>()->SetText(item.Time);
    Time->Get<ui::Text>()->SetColor(color);
    Content->Get<ui::Text>()->SetColor(color);
    FinishIcon->SetActive(item.isFinish);
    UnFinishIcon->SetActive(!item.isFinish);
    // The last item has no row to lead to, so it gets neither line.
    Line->SetActive(!item.IsLast);
    FinishLine->SetActive(!item.IsLast);
    FitText();
}

void TodayContentCellView::FitText() {
    // Starts from the full name, not from an already shortened label, so fitting again can also
    // show more.
    TextExtension::SetTextWithEllipsis(*Content->Get<ui::Text>(), textStr);
}

}  // namespace KeltoProject::UiViews::Schedule
