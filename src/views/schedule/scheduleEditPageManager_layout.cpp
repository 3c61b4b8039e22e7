/*
 * Builds the node tree of the schedule edit page in code and places its rows. Build makes the page
 * root, the header and the panel, has BuildRows fill the panel, then adds the mask and three
 * bottom popups through BuildPopup. Nodes and components needed later are kept as bare pointers in
 * the manager's fields, while the picker, the option controllers, the row focus and the quick-add
 * chip are held by unique_ptr. Taps are wired to the manager's own handlers. LayoutRows sets the
 * rows' vertical positions and reads the quick-add chip, so it can run only once BuildRows has
 * created both.
 */
#include <functional>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/FancyDatePickerController.h"
#include "src/views/schedule/QuickAddChip.h"
#include "src/views/schedule/RemindCtrl.h"
#include "src/views/schedule/RepeatInitor.h"
#include "src/views/schedule/RowFocus.h"
#include "src/views/schedule/scheduleEditPageManager.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {

constexpr float kPanelTop = 560;  // where the white panel of rows starts, below the header
constexpr float kTallShift = 62;  // one more line of title
constexpr float kChipGap = 14;    // between the title box and the quick-add chip

// A row of the panel: a tap target with an icon, a name on the left and, optionally, a value
// with a chevron on the right. Returns the value's text (or null).
ui::Text* BuildSettingRow(ui::Node& row, const std::string& icon, const std::string& name,
                          const std::string& valueName) {
    // The clear image draws nothing but gives the row a surface to tap. The children switch
    // raycasts off, so a tap on the icon or on a text lands on the row.
    row.Image(ui::Color::Clear());
    row.Add("Line")
        .Anchor({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size({0, 2})
        .Image(Look::Divider)
        .Raycast(false);
    row.Add("Icon")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({8, 0})
        .Size({72, 72})
        .Icon(icon, 48, Look::AccentOnCard.ink)
        .Raycast(false);
    row.Add("Name")
        .Anchor({0, 0}, {0, 1})
        .Pivot({0, 0.5f})
        .Pos({100, 0})
        .Size({240, 0})
        .Text(name, Look::Body().Align(ui::HAlign::Left))
        .Raycast(false);
    // The time row passes an empty valueName: it gets no chevron and no value text, which leaves
    // that space to its chips.
    if (valueName.empty()) return nullptr;
    row.Add("More")
        .Anchor({1, 0.5f})
        .Pivot({1, 0.5f})
        .Size({64, 64})
        .Icon("chevron_right", 48, Look::TextSecondary)
        .Raycast(false);
    // Starts at 340, where the name column ends (100 + 240), and stops 72 short of the right edge,
    // which leaves 8 beside the 64-wide chevron.
    auto& value = row.Add(valueName)
                      .Anchor({0, 0}, {1, 1})
                      .Offsets({340, 0}, {-72, 0})
                      .Text("", Look::Secondary().Size(38).Align(ui::HAlign::Right))
                      .Raycast(false);
    return value.Get<ui::Text>();
}

// A date chip: a pill with a label, tapped for its shortcut.
ui::Node& BuildChip(ui::Node& parent, const std::string& name, float x, float width,
                    std::function<void()> onClick) {
    // Hung from the top of the parent: in the 156-high time row a chip covers 14 to 98 from the
    // top, and the line below it stays free for TimeText.
    auto& chip = parent.Add(name)
                     .Anchor({0, 1})
                     .Pivot({0, 1})
                     .Pos({x, -14})
                     .Size({width, 84})
                     .Image(Look::ChipOff)
                     .Radius(Look::Pill(84));
    chip.OnClick(std::move(onClick));
    return chip;
}

// Wrapping is off so that a label stays on one line inside the pill. The style is returned by
// value, so a caller can override the centring for its own text.
ui::TextStyle ChipText() {
    return Look::Body().Size(34).Align(ui::HAlign::Center).Wrap(ui::TextWrap::None);
}

}  // namespace

void scheduleEditPageManager::Build(ui::Node& canvas) {
    root = &canvas.Add("scheduleEditPageManager").Stretch();
    root->Image(Look::PageBackground);
    root->Group();
    // The handlers capture this, so the manager must stay at the same address for as long as these
    // nodes can send events.
    root->OnPointerDown([this](ui::PointerEvent& ev) { OnPointerDown(ev.position); });
    root->OnBeginDrag([this](ui::PointerEvent&) { StartDrag(); });
    root->OnEndDrag([this](ui::PointerEvent& ev) { EndDrag(ev.position); });

    // It is 720 high while the panel starts at 560, so 160 of it runs on behind the panel and
    // shows where the panel's top corners are rounded off.
    backGround = &root->Add("backGround")
                      .Anchor({0, 1}, {1, 1})
                      .Pivot({0.5f, 1})
                      .Size({0, 720})
                      .Image(Look::AccentSoft)
                      .Raycast(false);

    topNotch = &root->Add("topNotch").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 150});
    auto& back = topNotch->Add("BtnBackToMain")
                     .Anchor({0, 0.5f})
                     .Pivot({0, 0.5f})
                     .Pos({24, 0})
                     .Size({120, 120})
                     .Image(Look::Frosted.WithAlpha(0.85f))
                     .Radius(Look::Pill(120));
    back.Add("Icon").Stretch().Icon("chevron_left", 64, Look::TextMain).Raycast(false);
    back.OnClick([this] { BtnBackToMain(); });
    // The insets clear the buttons on both sides: the back button ends at 24 + 120 = 144 and the
    // finish button takes 32 + 180 = 212 from the right.
    EditTitle = &topNotch->Add("EditTitle").Stretch({180, 0}, {-220, 0});
    EditTitle->Text("添加日程", Look::PageTitle().Align(ui::HAlign::Center));
    auto& finish = topNotch->Add("BtnFinish")
                       .Anchor({1, 0.5f})
                       .Pivot({1, 0.5f})
                       .Pos({-32, 0})
                       .Size({180, 96})
                       .Image(Look::PrimaryButton.ground)
                       .Radius(Look::Pill(96));
    finish.Add("Label")
        .Stretch()
        .Text("完成", Look::ButtonLabel().Size(40).Align(ui::HAlign::Center))
        .Raycast(false);
    finish.OnClick([this] { BtnFinish(); });

    // The bottom edge lies 60 below the root's, which pushes the lower rounded corners down out of
    // the page.
    auto& panel = root->Add("Panel").Stretch({0, -60}, {0, -kPanelTop});
    panel.Image(Look::Card).Radius(Look::SheetRadius);
    panel.Get<ui::Image>()->SetShadow(Look::BarShadow);
    BuildRows(panel);

    // Added after the panel and before the popups, so that sibling order puts it over the rows but
    // under the sheets.
    auto& mask = root->Add("Mask").Stretch().Image(Look::Mask.WithAlpha(0.45f));
    mask.OnClick([this] { BtMask(); });
    Mask = &mask.Group();
    Mask->SetAlpha(0);
    // Alpha alone would leave an invisible full-page node catching the taps meant for the rows, so
    // the group also starts without interaction and raycasts.
    Mask->SetInteractable(false);
    Mask->SetBlocksRaycasts(false);

    popupTimeSet = &BuildPopup("popupTimeSet", "选择时间", "TimeBackToMain", 820,
                               [this] { TimeBackToMain(); });
    // Popup content starts 170 below the top, because the heading and the closing button reach
    // down to 40 + 100 = 140.
    auto& wheel = popupTimeSet->Add("Wheel").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    wheel.Pos({0, -170}).Size({0, 500});
    TimePicker = std::make_unique<FancyDatePickerController>(wheel);
    TimePicker->root->Stretch();

    popupRepeat =
        &BuildPopup("popupRepeat", "重复", "RepeatBackToMain", 780, [this] { RepeatBackToMain(); });
    auto& repeat = popupRepeat->Add("Options").Stretch({0, 0}, {0, -170});
    // The type needs its namespace here because the member of the same name hides it inside the
    // class; RemindCtrl below is the same case.
    RepeatInitor = std::make_unique<Schedule::RepeatInitor>(repeat);
    RepeatInitor->root->Stretch();

    popupRemind =
        &BuildPopup("popupRemind", "提醒", "RemindBackToMain", 520, [this] { RemindBackToMain(); });
    auto& remind = popupRemind->Add("Options").Stretch({0, 0}, {0, -170});
    RemindCtrl = std::make_unique<Schedule::RemindCtrl>(remind);
    RemindCtrl->root->Stretch();
}

void scheduleEditPageManager::BuildRows(ui::Node& panel) {
    // The rows get a size but no position here; LayoutRows supplies that. With stretched anchors a
    // width of -96 means the panel's width less 48 on each side.
    inputR = &panel.Add("inputR").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({-96, 150});
    inputR->Image(Look::Field).Radius(Look::CardRadius).OnClick([this] { BtEnterTitleInput(); });
    // Raycasts are off so that a tap on the text reaches inputR and opens the title input. The
    // right inset of 150 clears the microphone button, which takes 20 + 110 = 130.
    AndroidTxt = &inputR->Add("TitleInput").Stretch({40, 16}, {-150, -16}).Raycast(false);
    AndroidTxt->Text("", Look::Body()
                             .Size(44)
                             .Colour(Look::Placeholder)
                             .Align(ui::HAlign::Left, ui::VAlign::Middle)
                             .Ellipsis());
    TitleInput = AndroidTxt->Get<ui::Text>();
    auto& mic = inputR->Add("BtnMic")
                    .Anchor({1, 0.5f})
                    .Pivot({1, 0.5f})
                    .Pos({-20, 0})
                    .Size({110, 110})
                    .Image(Look::AccentSoft)
                    .Radius(Look::Pill(110));
    mic.Add("Icon").Stretch().Icon("mic", 56, Look::Chosen.ink).Raycast(false);
    mic.OnClick([this] { BtnMic(); });
    audioInputButton = &mic.Group();

    timeR = &panel.Add("timeR").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({-96, 156});
    BuildSettingRow(*timeR, "calendar_month", "", "");
    timeR->OnClick([this] { BtnEnterTimeSet(); });
    // The chips run from 100 to 250, 270 to 420 and 440 to 840, so a changed width means moving
    // the chips after it to keep the gaps of 20.
    auto& today = BuildChip(*timeR, "BtnToday", 100, 150, [this] { BtnToday(); });
    TodayImg = today.Get<ui::Image>();
    Today = today.Add("Today").Stretch().Text("今天", ChipText()).Raycast(false).Get<ui::Text>();
    auto& tomorrow = BuildChip(*timeR, "BtnTomorrow", 270, 150, [this] { BtnTomorrow(); });
    TomorrowImg = tomorrow.Get<ui::Image>();
    Tomorrow =
        tomorrow.Add("Tomorrow").Stretch().Text("明天", ChipText()).Raycast(false).Get<ui::Text>();
    // Opens the same time popup as a tap on the row itself, whereas the two chips before it have
    // handlers of their own.
    auto& other = BuildChip(*timeR, "TimeTextNew", 440, 400, [this] { BtnEnterTimeSet(); });
    TimeTextNewBgImg = other.Get<ui::Image>();
    TimeTextNewIconImg = other.Add("TimeTextNewIconImg")
                             .Anchor({0, 0.5f})
                             .Pivot({0, 0.5f})
                             .Pos({24, 0})
                             .Size({56, 56})
                             .Icon("calendar_month", 40, Look::TextSecondary)
                             .Raycast(false)
                             .Get<ui::Icon>();
    TimeText_Date = other.Add("TimeText_Date")
                        .Anchor({0, 0}, {0, 1})
                        .Pivot({0, 0.5f})
                        .Pos({90, 0})
                        .Size({170, 0})
                        .Text("", ChipText().Align(ui::HAlign::Left))
                        .Raycast(false)
                        .Get<ui::Text>();
    TimeText_Time = other.Add("TimeText_Time")
                        .Anchor({1, 0}, {1, 1})
                        .Pivot({1, 0.5f})
                        .Pos({-28, 0})
                        .Size({120, 0})
                        .Text("", ChipText().Align(ui::HAlign::Right))
                        .Raycast(false)
                        .Get<ui::Text>();
    // Anchored to the row's bottom edge, from 8 to 52 above it. In the 156-high row that is 104 to
    // 148 from the top, just under the chips, which end at 98.
    TimeText = timeR->Add("TimeText")
                   .Anchor({0, 0}, {1, 0})
                   .Pivot({0, 0})
                   .Offsets({104, 8}, {0, 52})
                   .Text("", Look::Secondary().Size(30).Align(ui::HAlign::Left))
                   .Raycast(false)
                   .Get<ui::Text>();

    repeatR = &panel.Add("repeatR").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({-96, 156});
    RepeatText = BuildSettingRow(*repeatR, "repeat", "重复", "RepeatText");
    repeatR->OnClick([this] { BtnEnterRepeate(); });
    remindR = &panel.Add("remindR").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({-96, 156});
    RemindText = BuildSettingRow(*remindR, "alarm", "提醒", "RemindText");
    remindR->OnClick([this] { BtnEnterRemind(); });
    DeleteItemR = &panel.Add("BtnDeleteItem").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    DeleteItemR->Size({-96, 130}).Image(Look::Card).Radius(Look::CardRadius);
    DeleteItemR->OnClick([this] { BtnDeleteItem(); });
    // The rows are listed from top to bottom, each with the same action as its OnClick, so a
    // change to one handler has to be made in both places.
    _rowFocus = std::make_unique<RowFocus>(
        panel, std::vector<RowFocus::Row>{{inputR, [this] { BtEnterTitleInput(); }},
                                          {timeR, [this] { BtnEnterTimeSet(); }},
                                          {repeatR, [this] { BtnEnterRepeate(); }},
                                          {remindR, [this] { BtnEnterRemind(); }},
                                          {DeleteItemR, [this] { BtnDeleteItem(); }}});
    QuickAdd = std::make_unique<QuickAddChip>(panel);
    QuickAdd->OnUndo = [this] { BtnUndoQuickAdd(); };
    DeleteItemR->Add("Label").Stretch().Raycast(false).Text(
        "删除日程", Look::Body().Colour(Look::AlertOnCard.ink).Align(ui::HAlign::Center,
                                                                     ui::VAlign::Middle));
    // Has to come last: it dereferences QuickAdd and every row pointer set above.
    LayoutRows(false);
}

ui::Node& scheduleEditPageManager::BuildPopup(const std::string& name, const std::string& heading,
                                              const std::string& closeName, float height,
                                              std::function<void()> close) {
    // The anchors and the pivot sit on the bottom edge, so y is the distance of the sheet's lower
    // edge from the bottom of the root.
    auto& popup = root->Add(name).Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, height});
    // Parked one full height down, the sheet's top edge just meets the bottom of the root: the
    // 820-high time popup spans -820 to 0. At y = 0 the whole sheet would be in view.
    popup.Pos({0, -height}).Image(Look::Card).Radius(Look::SheetRadius, ui::Corners::Top);
    popup.Group().SetAlpha(0);
    // The heading is 400 narrower than the sheet and centred, which leaves 200 on each side,
    // exactly what the closing button takes on the right (40 + 160).
    popup.Add("Heading")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -40})
        .Size({-400, 100})
        .Text(heading, Look::SectionTitle().Align(ui::HAlign::Center))
        .Raycast(false);
    auto& done = popup.Add(closeName)
                     .Anchor({1, 1})
                     .Pivot({1, 1})
                     .Pos({-40, -40})
                     .Size({160, 100})
                     .Image(ui::Color::Clear());
    done.Add("Label")
        .Stretch()
        .Text("确定", Look::Body()
                          .Weight(ui::FontWeight::Medium)
                          .Colour(Look::AccentOnCard.ink)
                          .Align(ui::HAlign::Right))
        .Raycast(false);
    done.OnClick(std::move(close));
    return popup;
}

// Positions are computed afresh from constants, not added to the current ones, so repeated calls
// do not drift. Call it again whenever the title's height or the chip's visibility changes.
void scheduleEditPageManager::LayoutRows(bool tall) {
    const float title = tall ? kTallShift : 0;
    // The quick-add chip sits between the title and the time row, which make way for it.
    const float shift = title + (QuickAdd->Shown() ? QuickAddChip::Height : 0);
    inputR->SetAnchoredPosition({0, -55});
    inputR->SetSizeDelta({-96, 150 + title});
    // Distance from the panel's top to the chip: the title's offset, its height and the gap. That
    // is 55 + 150 + 14 = 219 for a short title and 281 for a tall one.
    QuickAdd->PlaceAt(55 + 150 + title + kChipGap);
    // Without a shift the 156-high rows follow each other directly: 241, 397 and 553, ending at
    // 709. A tall title alone moves them to 303, 459 and 615, so the gap of 36 below the title
    // stays the same.
    timeR->SetAnchoredPosition({0, -(241 + shift)});
    repeatR->SetAnchoredPosition({0, -(397 + shift)});
    remindR->SetAnchoredPosition({0, -(553 + shift)});
    // Set 40 below the end of the remind row (749 - 709), apart from the setting rows, and moved
    // by the same shift.
    DeleteItemR->SetAnchoredPosition({0, -(749 + shift)});
}

}  // namespace KeltoProject::UiViews::Schedule
