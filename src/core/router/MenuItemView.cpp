/*
 * Builds one tab of the menu bar and switches its selected look. Build must run before Set, which
 * works on the nodes Build stored. It returns the item so that the caller can place it.
 */
#include "src/core/router/MenuItemView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject {

namespace ui = engine::ui;

ui::Node& MenuItemView::Build(ui::Node& parent, const std::string& name, const std::string& label,
                              const std::string& icon, std::function<void()> onTap) {
    auto& item = parent.Add(name).Size({260, 180});
    // The item itself takes the tap over its whole 260 by 180 area; icons and label have raycasts
    // off so they don't intercept it.
    item.Image(ui::Color::Clear()).OnClick(std::move(onTap));
    SelIcon = &item.Add("SelIcon").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -22}).Size({90, 90});
    SelIcon->Icon(icon, 64, FocusColor).Raycast(false);
    NonSelIcon = &item.Add("NonSelIcon").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -22}).Size({90, 90});
    NonSelIcon->Icon(icon, 64, DefaultColor).Raycast(false);
    Text = &item.Add("Text").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 24}).Size({240, 48});
    Text->Text(label, Look::SmallLabel().Colour(DefaultColor).Align(ui::HAlign::Center))
        .Raycast(false);
    return item;
}

// Both icons share one place and size, so toggling them looks like a change of colour; the single
// label is recoloured instead.
void MenuItemView::Set(bool isSelect) {
    SelIcon->SetActive(isSelect);
    NonSelIcon->SetActive(!isSelect);
    Text->Get<ui::Text>()->SetColor(isSelect ? FocusColor : DefaultColor);
}

}  // namespace KeltoProject
