/*
 * Builds a fixed row of three tiles once, then refills it each time Show is called with new data.
 * The constructor creates the nodes of each slot and keeps pointers to them in _slots, so Show
 * only changes names, sizes, texts, colours and textures. Show also stores the habit's name in the
 * slot, and that is where a tap on the card reads it before calling OnClickTile.
 */
#include "src/views/pages/main/SignItemView.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextStyle.h"
#include "src/character/Utf8Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/PageFrame.h"

namespace KeltoProject::UiViews::Sign {

namespace ui = engine::ui;

namespace {

ui::Node& MakeRow(ui::Node& content) {
    return content.Add("SignRow").Anchor({0, 1}, {0, 1}).Pivot({0, 1});
}

// More than a tile's line holds, however narrow the characters.
constexpr size_t kShownNameLength = 40;

}  // namespace

std::string SignItemView::ShownName(const std::string& habit) {
    return Controllers::Utf8Text::Prefix(habit, kShownNameLength);
}

ui::TextStyle SignItemView::NameStyle(ui::TextStyle base) {
    return base.Weight(ui::FontWeight::Medium)
        .Align(ui::HAlign::Center)
        .Wrap(ui::TextWrap::None)
        .Ellipsis();
}

// MakeRow runs before the base class is constructed, so the row node already exists when GetNode
// is first called. The tiles get no width or position here, because those depend on the list's
// size and come with Show.
SignItemView::SignItemView(ui::Node& content) : ListCell(MakeRow(content)) {
    ui::Node& row = GetNode();
    for (int i = 0; i < Columns; ++i) {
        Slot& slot = _slots[static_cast<size_t>(i)];
        slot.root = &row.Add("SignItem").Anchor({0, 1}).Pivot({0, 1});
        slot.card = &slot.root->Add("Card").Stretch({16, 16}, {-16, -16});
        slot.card->Image(Look::Card).Radius(Look::CardRadius);
        slot.card->Get<ui::Image>()->SetShadow(Look::CardShadow);
        // Captures the slot's index and not a habit, because the same slot shows another habit
        // after the next Show. The string passed on is the slot's own, so a handler that leads to
        // a new Show must copy it first.
        slot.card->OnClick([this, i] {
            const std::string& habit = _slots[static_cast<size_t>(i)].habit;
            if (OnClickTile && !habit.empty()) OnClickTile(habit);
        });
        slot.pic = &slot.card->Add("Pic").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Raycast(false);
        slot.pic->Image(ui::Color::White()).Raycast(false);
        slot.name = &slot.card->Add("Name").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0});
        slot.name->Text("", NameStyle(Look::CardTitle()));
        slot.state = &slot.card->Add("State").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0});
        slot.state->Text("", Look::Secondary().Align(ui::HAlign::Center));
        slot.mark = &slot.card->Add("Done").Anchor({0, 1}).Pivot({0, 1}).Pos({20, -20});
        slot.mark->Size({56, 56}).Image(Look::PrimaryButton.ground).Radius(28).Raycast(false);
        slot.mark->Add("Icon").Stretch().Icon("check", 40, Look::PrimaryButton.ink).Raycast(false);
        slot.badge = &slot.card->Add("Badge").Anchor({1, 1}).Pivot({1, 1}).Raycast(false);
        slot.badge->Image(ui::Color::White()).Raycast(false);
    }
}

void SignItemView::Show(const std::vector<Tile>& tiles, float width, float height) {
    GetNode().Size({width, height});
    const float cell = width / Columns;
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (i >= tiles.size()) {
            // Clearing the name goes with hiding the tile: the click handler ignores a slot whose
            // habit is empty. The node also gets its neutral name back, so a lookup by habit
            // cannot find a tile that no longer shows it.
            slot.habit.clear();
            slot.root->SetName("SignItem").SetActive(false);
            continue;
        }
        const Tile& tile = tiles[i];
        slot.habit = tile.name;
        slot.root->SetName(tile.name).SetActive(true);
        slot.root->Pos({cell * static_cast<float>(i), 0}).Size({cell, height});

        slot.card->Get<ui::Image>()->SetColor(tile.done ? Look::AccentSoft : Look::Card);
        // The picture takes what the two lines of text leave, square.
        const float side = std::max(40.0f, std::min(cell - 32 - 60, height - 32 - 150));
        // Centres the picture in the space above the texts, 8 lower, but never closer than 16 to
        // the card's top. With a cell of 344 and a height of 500 the side is min(252, 318) = 252
        // and the offset is (318 - 252) / 2 + 8 = 41.
        slot.pic->Size({side, side}).Pos({0, -std::max(16.0f, (height - 32 - 150 - side) / 2 + 8)});
        auto& pic = *slot.pic->Get<ui::Image>();
        pic.SetTexture(tile.picture);
        // Not done yet: the picture waits, paler, for today's tap.
        pic.SetColor(tile.picture ? ui::Color::White().WithAlpha(tile.done ? 1.0f : 0.5f)
                                  : ui::Color::Clear());
        slot.name->Size({0, 60}).Pos({0, 84});
        slot.name->Get<ui::Text>()->SetText(ShownName(tile.name));
        slot.state->Size({0, 46}).Pos({0, 36});
        auto& state = *slot.state->Get<ui::Text>();
        state.SetText(tile.done ? fmt::format("已坚持{}天", tile.days) : "今日未打卡");
        state.SetColor(tile.done ? Look::Chosen.ink : Look::TextSecondary);
        slot.mark->SetActive(tile.done);

        slot.badge->SetActive(tile.badge != nullptr);
        if (tile.badge) {
            // A larger offset moves the badge up: 0 puts its top 12 below the card's top edge, 18
            // puts it 6 above.
            slot.badge->Size(tile.badgeSize).Pos({-16, tile.badgeOffset - 12});
            slot.badge->Get<ui::Image>()->SetTexture(tile.badge);
        }
    }
}

}  // namespace KeltoProject::UiViews::Sign
