/*
 * Shows a one-line pill that is sized to its words and acts as an undo button. The owner places it
 * with PlaceAt, shows and hides it, and supplies OnUndo.
 */
#include "src/views/schedule/QuickAddChip.h"

#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {

constexpr float kMargin = 48;   // the title box's own inset from the panel's sides
constexpr float kPadding = 28;  // text from the chip's round ends

}  // namespace

QuickAddChip::QuickAddChip(ui::Node& panel) {
    root = &panel.Add("QuickAddChip")
                .Anchor({0, 1})
                .Pivot({0, 1})
                .Size({400, Height})
                .Image(Look::Chosen.ground)
                .Radius(Look::Pill(Height));
    Label = root->Add("QuickAddText")
                .Stretch({kPadding, 0}, {-kPadding, 0})
                .Text("", Look::Secondary()
                              .Colour(Look::Chosen.ink)
                              .Align(ui::HAlign::Center, ui::VAlign::Middle)
                              .Wrap(ui::TextWrap::None))
                .Raycast(false)
                .Get<ui::Text>();
    // OnUndo is looked up at the tap, so it may be set after construction. The chip does not hide
    // itself; that is left to the owner.
    root->OnClick([this] {
        if (OnUndo) OnUndo();
    });
    root->SetActive(false);
}

void QuickAddChip::Show(const std::string& words) {
    Label->SetText("已识别：" + words + " · 撤销");
    // The text must be set before it is measured. A width of 300 gives a chip of 300 + 2 * 28 =
    // 356.
    root->SetSizeDelta({Label->PreferredWidth() + 2 * kPadding, Height});
    root->SetActive(true);
}

void QuickAddChip::Hide() { root->SetActive(false); }

bool QuickAddChip::Shown() const { return root->ActiveSelf(); }

// The anchored y grows upwards, so a distance of 200 below the top becomes -200.
void QuickAddChip::PlaceAt(float top) { root->SetAnchoredPosition({kMargin, -top}); }

}  // namespace KeltoProject::UiViews::Schedule
