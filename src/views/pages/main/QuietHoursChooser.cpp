/*
 * Shows a dimmed pop-up with four number wheels and turns their positions into a range in minutes
 * of the day. It is built once and hidden; Open sets the wheels from a range and shows it, and
 * Close only hides it. Confirming reports the range through OnConfirm, while a tap on the mask
 * closes it and reports nothing. Nothing is stored here, so the listener must save the result.
 */
#include "src/views/pages/main/QuietHoursChooser.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/TimePickerScrollView.h"

namespace KeltoProject::UiViews::Setting {

namespace ui = engine::ui;

namespace {

// The selected index is the number itself: hour 22 and minute 30 give 22 * 60 + 30 = 1350.
int Minutes(const Schedule::TimePickerScrollView& hour,
            const Schedule::TimePickerScrollView& minute) {
    return hour.SelectIdx * 60 + minute.SelectIdx;
}

}  // namespace

QuietHoursChooser::QuietHoursChooser(ui::Node& parent) {
    root = &parent.Add("QuietChooser").Stretch().Image(Look::Mask.WithAlpha(0.45f));
    root->OnClick([this] { Close(); });
    auto& card = root->Add("Card").Anchor({0.5f, 0.5f}).Size({900, 760});
    card.Image(Look::Card).Radius(Look::CardRadius);
    card.OnClick([] {});  // a tap on the card itself does not close it
    card.Add("Title")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -40})
        .Size({0, 80})
        .Text("免打扰时段", Look::CardTitle().Align(ui::HAlign::Center))
        .Raycast(false);
    card.Add("Dash")
        .Anchor({0.5f, 0.5f})
        .Pos({0, 20})
        .Size({60, 80})
        .Text("–", Look::CardTitle().Align(ui::HAlign::Center))
        .Raycast(false);
    // Each column is 190 wide, so the hour and minute of a pair touch: 40 to 230 and 230 to 420.
    // The second pair starts at 480, which leaves the 60 wide dash its place in the middle of the
    // 900 wide card.
    FromHour = Column(card, "FromHour", 40, 24);
    FromMinute = Column(card, "FromMinute", 230, 60);
    ToHour = Column(card, "ToHour", 480, 24);
    ToMinute = Column(card, "ToMinute", 670, 60);
    auto& confirm =
        card.Add("QuietConfirm").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 40}).Size({400, 110});
    confirm.Image(Look::PrimaryButton.ground).Radius(Look::Pill(110));
    confirm.Add("Label")
        .Stretch()
        .Text("确定", Look::CardTitle().Colour(Look::PrimaryButton.ink).Align(ui::HAlign::Center))
        .Raycast(false);
    confirm.OnClick([this] {
        // Read before closing, and the pop-up is already hidden when the listener runs, so the
        // listener may open it again.
        const QuietHours chosen = Chosen();
        Close();
        if (OnConfirm) OnConfirm(chosen);
    });
    root->SetActive(false);
}

QuietHoursChooser::~QuietHoursChooser() = default;

std::unique_ptr<QuietHoursChooser::Wheel> QuietHoursChooser::Column(ui::Node& card,
                                                                    const char* name, float left,
                                                                    int count) {
    auto wheel = std::make_unique<Wheel>(card, name);
    wheel->root->Anchor({0, 0}, {0, 1}).Offsets({left, 170}, {left + 190, -140});
    wheel->UpdateData(Wheel::Numbers(count));
    return wheel;
}

void QuietHoursChooser::Open(const QuietHours& hours) {
    root->SetActive(true);
    // The reverse of Minutes: 1350 sets the wheels to 22 and 30.
    FromHour->SelectCell(hours.from / 60, 0);
    FromMinute->SelectCell(hours.from % 60, 0);
    ToHour->SelectCell(hours.to / 60, 0);
    ToMinute->SelectCell(hours.to % 60, 0);
}

void QuietHoursChooser::Close() {
    root->SetActive(false);
}

bool QuietHoursChooser::IsOpen() const {
    return root->ActiveSelf();
}

QuietHours QuietHoursChooser::Chosen() const {
    // The two ends are not put in order. A range over midnight, 22:00 to 07:00, comes out as 1320
    // and 420.
    return {Minutes(*FromHour, *FromMinute), Minutes(*ToHour, *ToMinute)};
}

}  // namespace KeltoProject::UiViews::Setting
