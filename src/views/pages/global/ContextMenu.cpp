#include "src/views/pages/global/ContextMenu.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/DialogKeys.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject {

namespace ui = engine::ui;

namespace {

constexpr float kPadding = 16;  // above the first row and below the last

}  // namespace

ContextMenu::ContextMenu(ui::Node& parent) {
    // The whole screen catches the tap beside the menu; it is not dimmed, as a menu is light.
    root = &parent.Add("ContextMenu").Stretch().Image(Look::Mask.WithAlpha(0));
    root->OnClick([this] { Close(); });
    Panel = &root->Add("Panel").Anchor({0, 1}).Pivot({0, 1}).Image(Look::Card);
    Panel->Radius(Look::ButtonRadius).Get<ui::Image>()->SetShadow(Look::PopupShadow);
    root->SetActive(false);
}

void ContextMenu::Open(ui::Vec2 at, std::vector<Item> items) {
    // Rows of an earlier menu go; a row's own click may be what opens the new one, and the
    // event system holds its node only weakly.
    while (Panel->ChildCount() > 0) Panel->Child(Panel->ChildCount() - 1).Destroy();
    _items = std::move(items);
    const float height = RowHeight * float(_items.size()) + 2 * kPadding;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        auto& row = Panel->Add("Item" + std::to_string(i)).Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
        row.Pos({0, -kPadding - RowHeight * float(i)}).Size({0, RowHeight}).Image(Look::Card);
        row.OnClick([this, i] { Choose(i); });
        const Look::Pair& look = item.destructive ? Look::AlertOnCard : Look::MainOnCard;
        row.Add("Label").Stretch({48, 0}, {-48, 0}).Raycast(false).Text(
            item.label, Look::Body().Colour(look.ink).Align(ui::HAlign::Left, ui::VAlign::Middle));
    }
    // Below and right of the pointer where it fits, else pushed back inside the canvas.
    const ui::Rect canvas = root->Parent()->WorldRect();
    const float x = std::clamp(at.x, canvas.x, canvas.x + canvas.width - Width);
    const float y = std::clamp(at.y, canvas.y, canvas.y + canvas.height - height);
    Panel->Size({Width, height}).Pos({x - canvas.x, -(y - canvas.y)});
    _open = true;
    root->SetActive(true);
    root->SetAsLastSibling();
}

void ContextMenu::Choose(size_t index) {
    if (index >= _items.size()) return;
    auto action = std::move(_items[index].action);
    Close();
    if (action) action();
}

void ContextMenu::Close() {
    _open = false;
    _items.clear();
    root->SetActive(false);
}

void ContextMenu::Update() {
    if (_open) TakeDialogKeys({}, [this] { Close(); });
}

}  // namespace KeltoProject
