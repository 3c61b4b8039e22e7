/*
 * Builds the node tree of the settings page in code and stores in members the nodes that need
 * updating later. Build makes the root and its Content, then each builder adds one sub-page under
 * Content, except BuildReminders, which extends the main page. The small helpers SubPage, Card,
 * Row and Logo give the pages one look and one coordinate habit: distances run downward from the
 * page's top and are negated when placed. Version labels, new-version dots and switch states start
 * without their final content and are collected in members for other methods to fill. The click
 * handlers capture the page itself, so it must outlive its nodes.
 */
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/core/DeviceWords.h"
#include "src/views/pages/main/FeedBackSel.h"
#include "src/views/pages/main/QuietHoursChooser.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/pages/main/SettingPage.h"
#include "src/views/pages/global/ProtocolReader.h"

namespace KeltoProject::UiViews::Setting {

namespace ui = engine::ui;

namespace {

// Shared by Row, which places rows by it, and by the cards, whose heights are row counts times
// this value. A card doesn't grow with its rows, so adding a row means raising the count passed to
// Card as well.
constexpr float kRowHeight = 150;

// A sub-page: opaque, so the page under it never shows through a slide, with its own top bar.
ui::Node& SubPage(ui::Node& content, const char* name, const char* title, const char* backName) {
    auto& page = content.Add(name).Stretch().Image(Look::PageBackground);
    // The back button is named backName and sits under the bar's "Top" node. Callers look it up as
    // "Top/" plus that name to attach the handler, so the two strings must stay the same in both
    // places.
    BuildTopBar(page, title, backName);
    return page;
}

// `top` is the distance from the page's top edge to the card's top edge. The card stretches with
// the page and is 120 narrower, which leaves 60 on each side because its pivot is centred.
ui::Node& Card(ui::Node& page, const char* name, float top, float height) {
    auto& card =
        page.Add(name).Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, -top}).Size({-120, height});
    card.Image(Look::Card).Radius(Look::CardRadius);
    // The shadow is set on the image component, so this has to follow the Image call that gives
    // the node one.
    card.Get<ui::Image>()->SetShadow(Look::CardShadow);
    return card;
}

// A row of a list card: its icon, its label, a chevron when it leads somewhere. The row is named
// after the handler it calls.
ui::Node& Row(ui::Node& card, const char* name, int index, const char* icon, const char* label,
              bool chevron) {
    // Rows stack from the card's top: index 0 sits at 0, index 3 at -450. The clear image lets the
    // card show through. The icon, label, chevron and line all turn raycasts off, so a tap on any
    // of them is left to the row.
    auto& row = card.Add(name)
                    .Anchor({0, 1}, {1, 1})
                    .Pivot({0.5f, 1})
                    .Pos({0, -kRowHeight * static_cast<float>(index)})
                    .Size({0, kRowHeight})
                    .Image(ui::Color::Clear());
    row.Add("Icon")
        .Anchor({0, 0.5f})
        .Pos({80, 0})
        .Size({64, 64})
        .Icon(icon, 48, Look::AccentOnCard.ink)
        .Raycast(false);
    row.Add("Label")
        .Anchor({0, 0}, {1, 1})
        .Offsets({136, 0}, {-200, 0})
        .Text(label, Look::CardTitle().Align(ui::HAlign::Left))
        .Raycast(false);
    if (chevron) {
        row.Add("Chevron")
            .Anchor({1, 0.5f})
            .Pos({-64, 0})
            .Size({64, 64})
            .Icon("chevron_right", 48, Look::FaintIcon.ink)
            .Raycast(false);
    }
    // The divider is drawn along a row's own top edge, so the first row has none and the last gets
    // no line below it. It starts at 136, level with the label.
    if (index > 0) {
        row.Add("Line")
            .Anchor({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Offsets({136, -2}, {-40, 0})
            .Image(Look::Divider)
            .Raycast(false);
    }
    return row;
}

// The app's mark: a soft teal tile with her name's last character.
void Logo(ui::Node& parent, ui::Vec2 anchor, ui::Vec2 pos, float size) {
    // The corner radius and the character scale with the tile: size 150 gives a radius of 42 and a
    // 75 character, size 200 gives 56 and 100.
    auto& logo =
        parent.Add("Logo").Anchor(anchor).Pos(pos).Size({size, size}).Image(ui::Color::White());
    logo.Radius(size * 0.28f).Raycast(false);
    logo.Ensure<ui::Gradient>().SetKeys({{0, Look::AccentLight}, {1, Look::Accent}},
                                        {{0, 1}, {1, 1}});
    ui::TextStyle mark =
        Look::Body().Size(size * 0.5f).Colour(Look::OnAccent).Align(ui::HAlign::Center);
    mark.family = "Noto Serif CJK SC";
    logo.Add("Mark").Stretch().Text("岚", mark).Raycast(false);
}

}  // namespace

// Meant to run once per page: the builders append to VersionTexts, NewMarks and ReminderStates
// without clearing them, and BuildReminders relies on fixed positions in the last.
void SettingPage::Build(ui::Node& canvas) {
    root = &canvas.Add("SettingPage").Stretch();
    root->Image(Look::PageBackground);
    root->Group();
    // Keeps where the pointer went down, so that OnEndDrag can compare it with where the drag
    // ended. Sitting on the root, this one pair of handlers serves every sub-page.
    root->OnBeginDrag([this](ui::PointerEvent& ev) { _dragStart = ev.pressPosition; });
    root->OnEndDrag([this](ui::PointerEvent& ev) { OnEndDrag(ev.position); });
    Content = &root->Add("Content").Stretch();
    BuildMain();
    // Adds to MainPage, so it has to come after BuildMain.
    BuildReminders();
    BuildUpdate();
    BuildFeedBack();
    BuildTexts();
}

void SettingPage::BuildMain() {
    MainPage = &SubPage(*Content, "Main", "设置", "BackToHome");
    MainPage->Find("Top/BackToHome")->OnClick([this] { BackToHome(); });

    auto& badge = Card(*MainPage, "Badge", kTopBarHeight + 40, 240);
    Logo(badge, {0, 0.5f}, {140, 0}, 150);
    badge.Add("Name").Anchor({0, 0.5f}).Pivot({0, 0.5f}).Pos({250, 34}).Size({400, 70}).Text(
        "青岚", Look::PageTitle().Size(52));
    badge.Add("Slogan")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({250, -40})
        .Size({560, 50})
        .Text("陪你记下每一件小事", Look::Secondary().Align(ui::HAlign::Left));
    auto& pill = badge.Add("VersionBadge").Anchor({1, 0.5f}).Pos({-110, 34}).Size({150, 56});
    // Pill is given the node's own height, 56 here; change the two together.
    pill.Image(Look::AccentSoft).Radius(Look::Pill(56)).Raycast(false);
    // Starts empty. The four nodes in VersionTexts are this one, the about row's, the update
    // page's badge and the check row's.
    VersionTexts.push_back(&pill.Add("Version").Stretch().Text(
        "", Look::SmallLabel().Colour(Look::Chosen.ink).Align(ui::HAlign::Center)));

    // A desktop has one row more: starting with the session in the tray.
    const bool desktop = Commons::DeviceWords::OnComputer();
    // Four rows make the card 600 high, a desktop's five make it 750. BuildReminders repeats this
    // count to place its own card below, so both must change together.
    auto& list = Card(*MainPage, "List", kTopBarHeight + 320, kRowHeight * (desktop ? 5 : 4));
    // No handler is attached here. The row is kept in a member because its switch is a component
    // of its own, made later in Awake.
    VoiceRow = &Row(list, "VoiceRow", 0, "volume_up", "青岚语音", false);
    Row(list, "RequestPermission", 1, "event", "日历权限", true).OnClick([this] {
        RequestPermission();
    });
    Row(list, "EnterFeedBackPage", 2, "feedback", "意见反馈", true).OnClick([this] {
        EnterFeedBackPage();
    });
    auto& about = Row(list, "EnterUpdatePage", 3, "info", "关于与更新", true);
    about.OnClick([this] { EnterUpdatePage(); });
    // The right edge stops at -110, just clear of the chevron, which spans -96 to -32.
    VersionTexts.push_back(&about.Add("Version")
                                .Anchor({1, 0.5f})
                                .Pivot({1, 0.5f})
                                .Pos({-110, 0})
                                .Size({220, 60})
                                .Text("", Look::Secondary().Align(ui::HAlign::Right)));
    // An 18 square with a radius of 9 makes a round dot. Its x of 400 is fixed by hand to fall
    // after this label, so a longer label needs a new value.
    NewMarks.push_back(&about.Add("NewMark")
                            .Anchor({0, 0.5f})
                            .Pos({400, 20})
                            .Size({18, 18})
                            .Image(Look::Alert)
                            .Radius(9)
                            .Raycast(false));
    // Elsewhere than on a desktop this block is skipped and BackgroundStartSwitch stays null, so
    // code using it has to allow for that.
    if (desktop) {
        auto& start = Row(list, "SwitchBackgroundStart", 4, "login", "开机时在后台运行", false);
        start.OnClick([this] { SwitchBackgroundStart(); });
        BackgroundStartSwitch = &start.Add("State")
                                     .Anchor({1, 0.5f})
                                     .Pivot({1, 0.5f})
                                     .Pos({-80, 0})
                                     .Size({160, 60})
                                     .Text("", Look::Secondary().Align(ui::HAlign::Right))
                                     .Raycast(false);
    }

    // Anchored to the page's bottom edge, unlike the cards, so the number of rows above doesn't
    // move it.
    MainPage->Add("Hint")
        .Anchor({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Pos({0, 120})
        .Size({-120, 60})
        .Text("关掉语音后，青岚只用文字陪你",
              Look::SmallLabel().Colour(Look::SecondaryOnCard.ink).Align(ui::HAlign::Center))
        .Raycast(false);
}

// How the desktop reminds: notifications, quiet hours, and whether closing the window keeps her.
void SettingPage::BuildReminders() {
    const float listRows = Commons::DeviceWords::OnComputer() ? 5 : 4;  // the list above it
    // The list starts at 320 below the top bar and 110 is left after it for the title. With four
    // rows the card begins at 1030 below the bar, with five at 1180. The title starts 80 higher,
    // is 60 tall and so ends 20 above the card.
    const float top = kTopBarHeight + 320 + kRowHeight * listRows + 110;
    MainPage->Add("ReminderTitle")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -(top - 80)})
        .Size({-180, 60})
        .Text("提醒", Look::SmallLabel().Colour(Look::SecondaryOnCard.ink).Align(ui::HAlign::Left))
        .Raycast(false);
    auto& card = Card(*MainPage, "Reminders", top, kRowHeight * 3);
    // The order here sets each row's place and its index in ReminderStates, so moving an entry
    // also means changing the index used for the quiet row below.
    const struct {
        const char* name;
        const char* icon;
        const char* label;
        void (SettingPage::*click)();
    } rows[] = {
        {"NotificationsRow", "notifications", "桌面通知", &SettingPage::SwitchNotifications},
        {"QuietRow", "do_not_disturb_on", "免打扰 22:00–08:00", &SettingPage::SwitchQuietHours},
        {"KeepRunningRow", "exit_to_app", "关闭窗口后在后台运行", &SettingPage::SwitchKeepRunning},
    };
    for (int i = 0; i < 3; ++i) {
        auto& row = Row(card, rows[i].name, i, rows[i].icon, rows[i].label, false);
        // Copied so that the handler holds the member pointer by value; `rows` and `i` are locals,
        // gone by the time a click comes.
        const auto click = rows[i].click;
        row.OnClick([this, click] { (this->*click)(); });
        ReminderStates.push_back(&row.Add("State")
                                      .Anchor({1, 0.5f})
                                      .Pivot({1, 0.5f})
                                      .Pos({-80, 0})
                                      .Size({160, 60})
                                      .Text("", Look::Secondary().Align(ui::HAlign::Right))
                                      .Raycast(false));
    }
    // The quiet row's text chooses the hours; its switch alone turns them on or off.
    auto& quiet = *card.Find("QuietRow");
    // Kept because the hours are part of the label's text, and the ones written in the table are
    // fixed.
    QuietLabel = quiet.Find("Label");
    quiet.OnClick([this] { OpenQuietHours(); });
    // Index 1 is QuietRow. The loop turned raycasts off for every state text, so this one needs
    // them on again to take clicks of its own; the label's stay off, which leaves taps on it to
    // the row.
    ReminderStates[1]->Raycast(true).OnClick([this] { SwitchQuietHours(); });
    // Built on the root, not on MainPage, so it doesn't belong to a page that slides.
    _quietChooser = std::make_unique<QuietHoursChooser>(*root);
    _quietChooser->OnConfirm = [this](const QuietHours& hours) {
        // The new hours are stored before the rows are refreshed, so the refresh can show them.
        ReminderSettings::SetQuiet(hours);
        ShowReminderSettings();
    };
    // Comes last because it needs the three state nodes and QuietLabel in place.
    ShowReminderSettings();
}

void SettingPage::BuildUpdate() {
    UpdatePage = &SubPage(*Content, "Update", "关于青岚", "BackFromUpdatePage");
    UpdatePage->Find("Top/BackFromUpdatePage")->OnClick([this] { BackFromUpdatePage(); });
    Logo(*UpdatePage, {0.5f, 1}, {0, -(kTopBarHeight + 200)}, 200);
    UpdatePage->Add("Name")
        .Anchor({0.5f, 1})
        .Pos({0, -(kTopBarHeight + 370)})
        .Size({600, 80})
        .Text("青岚", Look::PageTitle().Align(ui::HAlign::Center))
        .Raycast(false);
    auto& pill = UpdatePage->Add("VersionBadge")
                     .Anchor({0.5f, 1})
                     .Pos({0, -(kTopBarHeight + 450)})
                     .Size({170, 56});
    pill.Image(Look::AccentSoft).Radius(Look::Pill(56)).Raycast(false);
    VersionTexts.push_back(&pill.Add("Version").Stretch().Text(
        "", Look::SmallLabel().Colour(Look::Chosen.ink).Align(ui::HAlign::Center)));

    auto& list = Card(*UpdatePage, "List", kTopBarHeight + 560, kRowHeight * 4);
    auto& check = Row(list, "EnterCheckUpdate", 0, "system_update", "检查更新", true);
    check.OnClick([this] { EnterCheckUpdate(); });
    VersionTexts.push_back(&check.Add("Version")
                                .Anchor({1, 0.5f})
                                .Pivot({1, 0.5f})
                                .Pos({-110, 0})
                                .Size({220, 60})
                                .Text("", Look::Secondary().Align(ui::HAlign::Right)));
    // Further left than the dot on the main list, 330 against 400, because this label is one
    // character shorter and both labels start at 136.
    NewMarks.push_back(&check.Add("NewMark")
                            .Anchor({0, 0.5f})
                            .Pos({330, 20})
                            .Size({18, 18})
                            .Image(Look::Alert)
                            .Radius(9)
                            .Raycast(false));
    Row(list, "EnterDescriptionPage", 1, "description", "产品介绍", true).OnClick([this] {
        EnterDescriptionPage();
    });
    Row(list, "EnterUserAgreementPage", 2, "article", "用户服务协议", true).OnClick([this] {
        EnterUserAgreementPage();
    });
    Row(list, "EnterPrivacyTermsPage", 3, "privacy_tip", "隐私政策", true).OnClick([this] {
        EnterPrivacyTermsPage();
    });
}

void SettingPage::BuildFeedBack() {
    FeedBackPage = &SubPage(*Content, "FeedBack", "意见反馈", "BackFromFeedBackPage");
    FeedBackPage->Find("Top/BackFromFeedBackPage")->OnClick([this] { BackFromFeedBackPage(); });
    // Section titles take the same `top` and the same 120 narrowing as Card, so their left edge
    // lines up with the cards.
    auto section = [this](const char* name, const char* text, float top) {
        FeedBackPage->Add(name)
            .Anchor({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Pos({0, -top})
            .Size({-120, 60})
            .Text(text, Look::Body().Weight(ui::FontWeight::Medium))
            .Raycast(false);
    };
    section("TypeTitle", "反馈类型", kTopBarHeight + 40);
    _sel = std::make_unique<FeedBackSel>(*FeedBackPage);
    // The selector makes its own root node under the page; only its place is decided here, between
    // the type title, which ends at 100 below the top bar, and the content title at 420.
    _sel->root->Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -(kTopBarHeight + 130)});
    section("ContentTitle", "详细描述", kTopBarHeight + 420);

    InputFiled = &Card(*FeedBackPage, "InputFiled", kTopBarHeight + 510, 600);
    // The card is no text field itself: a tap opens the host's pop-up. The text and the counter on
    // it ignore raycasts so that they don't take that tap.
    InputFiled->OnClick([this] { SetPopupInputFiled(); });
    // The 90 left free at the bottom keeps long text off the counter, which starts 30 above the
    // card's bottom edge and is 50 tall, so it reaches 80.
    FeedBackText = &InputFiled->Add("FeedBackText").Stretch({48, 90}, {-48, -44});
    FeedBackText->Text(
        Placeholder,
        Look::Body().Colour(Look::Placeholder).Align(ui::HAlign::Left, ui::VAlign::Top));
    FeedBackText->Raycast(false);
    Counter =
        &InputFiled->Add("Counter")
             .Anchor({1, 0})
             .Pivot({1, 0})
             .Pos({-40, 30})
             .Size({240, 50})
             .Text("",
                   Look::SmallLabel().Colour(Look::SecondaryOnCard.ink).Align(ui::HAlign::Right));
    Counter->Raycast(false);

    // The input card runs from 510 to 1110 below the top bar, so the button at 1170 leaves a gap
    // of 60. Making the card taller means moving the button too.
    SendBtn = &FeedBackPage->Add("SubmitFeedBack")
                   .Anchor({0.5f, 1})
                   .Pivot({0.5f, 1})
                   .Pos({0, -(kTopBarHeight + 1170)})
                   .Size({960, 130});
    SendBtn->Image(Look::PrimaryButton.ground).Radius(Look::Pill(130)).OnClick([this] {
        SubmitFeedBack();
    });
    SendBtn->Add("Label").Stretch().Raycast(false).Text(
        "发送", Look::ButtonLabel().Size(44).Align(ui::HAlign::Center));
}

void SettingPage::BuildTexts() {
    DescriptionPage = &SubPage(*Content, "Description", "产品介绍", "BackFromDescription");
    DescriptionPage->Find("Top/BackFromDescription")->OnClick([this] { BackFromDescription(); });
    Logo(*DescriptionPage, {0.5f, 1}, {0, -(kTopBarHeight + 150)}, 150);
    auto& card = Card(*DescriptionPage, "Card", kTopBarHeight + 280, 680);
    // Left empty here and kept in a member to be filled later. It ends 126 below the card's top,
    // and the fixed feature list starts at 170.
    DescriptionText = &card.Add("DescriptionText")
                           .Anchor({0, 1}, {1, 1})
                           .Pivot({0.5f, 1})
                           .Pos({0, -56})
                           .Size({-112, 70});
    DescriptionText->Text("", Look::SectionTitle().Align(ui::HAlign::Center, ui::VAlign::Top));
    DescriptionText->Raycast(false);
    const ui::TextStyle features = Look::Body()
                                       .Size(36)
                                       .Colour(Look::TextLong)
                                       .Align(ui::HAlign::Left, ui::VAlign::Top)
                                       .LineSpacing(1.5f);
    card.Add("Features")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -170})
        .Size({-160, 560})
        .Text(
            "· 按住麦克风说一句话，青岚帮你记下日程\n"
            "· 月历上有农历与节日，每天的安排一目了然\n"
            "· 到点时她会轻声提醒你，也会写进系统日历\n"
            "· 每日打卡，陪你养成读书、早睡的好习惯\n"
            "· 轻触她的头发或丝带，看看她会说什么",
            features)
        .Raycast(false);

    // Makes one agreement page: a sub-page, a text area starting 24 below the top bar, and a
    // reader showing the document named by `text`. The reader goes into the member passed as
    // `out`, so it lives on after this call. The return type is written out because a deduced one
    // would be a Node by value, and the callers take the address of the result.
    auto reader = [this](const char* name, const char* title, const char* backName,
                         const char* text, std::unique_ptr<ProtocolReader>& out) -> ui::Node& {
        ui::Node& page = SubPage(*Content, name, title, backName);
        ui::Node& texts = page.Add("Texts").Stretch({0, 0}, {0, -(kTopBarHeight + 24)});
        out = std::make_unique<ProtocolReader>(texts, std::string(name) + "Text",
                                               Commons::DeviceWords::Document(text));
        return page;
    };
    PricacyTermsPage =
        &reader("PricacyTerms", "隐私政策", "BackFromPricacyTerms", "Text/privacy", _privacyText);
    // The spelling "Pricacy" is shared by the node name, the back button's name and the handler.
    // The lookup works by string, so correcting it in one place alone would break it.
    PricacyTermsPage->Find("Top/BackFromPricacyTerms")->OnClick([this] { BackFromPricacyTerms(); });
    UserAgreementPage = &reader("UserAgreement", "用户服务协议", "BackFromUserAgreement",
                                "Text/user_service", _agreementText);
    UserAgreementPage->Find("Top/BackFromUserAgreement")->OnClick([this] {
        BackFromUserAgreement();
    });
}

}  // namespace KeltoProject::UiViews::Setting
