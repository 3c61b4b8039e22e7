/*
 * Builds a heading row once and refills it for each item, swapping the text, the add handler and
 * the button's visibility together.
 */
#include "src/views/schedule/TitleCellView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

TitleCellView::TitleCellView(ui::Node& node) : ListCell(node) {
    Title = &node.Add("Title").Stretch({64, 0}, {-200, 0});
    Title->Text("", Look::SectionTitle().Align(ui::HAlign::Left));
    AddBtn = &node.Add("AddBtn").Anchor({1, 0.5f}).Pos({-100, 0}).Size({96, 96});
    // The lambda reads the member when clicked, so the one registration made here serves whichever
    // item SetData put in last.
    AddBtn->Image(Look::AccentSoft).Radius(48).OnClick([this] {
        if (_onClickAdd) _onClickAdd();
    });
    AddBtn->Add("Icon").Stretch().Icon("add", 56, Look::Chosen.ink).Raycast(false);
}

void TitleCellView::SetData(const TitleItem& item) {
    Title->Get<ui::Text>()->SetText(item.Title);
    _onClickAdd = item.OnClickAdd;
    AddBtn->SetActive(static_cast<bool>(item.OnClickAdd));
}

}  // namespace KeltoProject::UiViews::Schedule
