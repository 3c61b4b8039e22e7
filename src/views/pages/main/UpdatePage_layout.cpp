/*
 * Builds the update page's node tree once, from the constructor: a dimmed ground, a full-screen
 * close area, then the description card and the progress card on top. The description card carries
 * four button groups in the same place, and the page's other methods switch them so that the
 * fitting one shows. Texts that change are created empty and kept in member pointers for later.
 * Some child names are part of the contract, since "Icon", "FailText", "Quit" and "BtnClose" are
 * looked up with Find.
 */
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/pages/main/UpdatePage.h"

namespace KeltoProject::UiViews::Update {

namespace ui = engine::ui;

namespace {

constexpr float kCardWidth = 880;
constexpr float kCardHeight = 1100;
// Two buttons and the 40 between them take 760, which fits the 800 of a group (kCardWidth - 80).
// Widening the buttons means checking that sum again.
constexpr float kButtonWidth = 360;

// A pill button named after its handler; `primary` ones are teal with white text.
ui::Node& Button(ui::Node& group, const char* name, const char* label, float x, bool primary) {
    auto& button = group.Add(name).Pos({x, 0}).Size({kButtonWidth, 120});
    button.Image(primary ? Look::PrimaryButton.ground : Look::SecondaryButtonLabel.ground)
        .Radius(Look::Pill(120));
    // The label lets touches through, so the button beneath it, which carries the click handler,
    // receives them.
    button.Add("Label").Stretch().Raycast(false).Text(
        label, Look::ButtonLabel()
                   .Colour(primary ? Look::PrimaryButton.ink : Look::SecondaryButtonLabel.ink)
                   .Align(ui::HAlign::Center));
    return button;
}

// Every group sits 70 above the card's bottom edge, so groups active together would cover each
// other.
ui::Node& Group(ui::Node& card, const char* name) {
    auto& group =
        card.Add(name).Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 70}).Size({kCardWidth - 80, 120});
    return group;
}

ui::Node& Card(ui::Node& root, const char* name, float height) {
    auto& card = root.Add(name).Size({kCardWidth, height});
    card.Image(Look::Card).Radius(40);
    card.Get<ui::Image>()->SetShadow({Look::ShadowInk.WithAlpha(0.18f), {0, 12}, 40});
    // The result is dropped on purpose: the call gives the card a canvas group of its own, through
    // which the two cards are faded separately.
    card.Group();
    return card;
}

}  // namespace

// Order of creation is order of stacking. The cards come after the close area and lie over it, so
// a tap on a card does not reach the handler that closes the page.
void UpdatePage::Build(ui::Node& canvas) {
    root = &canvas.Add("UpdatePage").Stretch();
    root->Group();
    // The dimming catches every tap; only the close area, where shown, closes the page.
    root->Add("Dim").Stretch().Image(Look::Mask.WithAlpha(0.5f));

    // The image is clear but still takes touches, which makes the whole screen around the card a
    // close button. The icon is only a picture and passes its taps on to this node.
    CloseArea = &root->Add("CloseArea").Stretch().Image(ui::Color::Clear());
    CloseArea->Group();
    CloseArea->OnClick([this] { BtnClose(); });
    CloseArea->Add("Icon")
        .Size({112, 112})
        .Image(Look::Frosted.WithAlpha(0.9f))
        .Radius(56)
        .Raycast(false)
        .Add("Glyph")
        .Stretch()
        .Icon("close", 60, Look::TextMain)
        .Raycast(false);

    Description = &Card(*root, "Description", kCardHeight);
    auto& header =
        Description->Add("Header").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 360});
    header.Image(ui::Color::White()).Radius(40, ui::Corners::Top).Raycast(false);
    header.Ensure<ui::Gradient>().SetKeys(
        {{0, Look::Banner.ground}, {1, Look::PrimaryButton.ground}}, {{0, 1}, {1, 1}});
    header.Add("Icon")
        .Pos({0, 50})
        .Size({160, 160})
        .Icon("rocket_launch", 132, Look::Banner.ink)
        .Raycast(false);
    header.Add("Title").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 40}).Size({760, 80}).Text(
        "发现新版本", Look::PageTitle().Colour(Look::Banner.ink).Align(ui::HAlign::Center));
    // Measured from the card's top, the header ends at 360, this line runs from 400 to 464 and the
    // notes from 494 to 874. The button row begins at 910, so taller notes would soon run into it.
    Version = &Description->Add("Version").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -400}).Size(
        {760, 64});
    Version->Text("", Look::CardTitle().Weight(ui::FontWeight::Medium).Align(ui::HAlign::Center));
    DescContent = &Description->Add("DescContent")
                       .Anchor({0.5f, 1})
                       .Pivot({0.5f, 1})
                       .Pos({0, -494})
                       .Size({720, 380});
    const ui::TextStyle notes = Look::Body()
                                    .Size(36)
                                    .Colour(Look::TextLong)
                                    .Align(ui::HAlign::Left, ui::VAlign::Top)
                                    .LineSpacing(1.25f);
    DescContent->Text("", notes);

    // Centres of the two button places: 360 / 2 + 20 = 200 to each side. The left button then
    // spans -380 to -20 and the right one 20 to 380.
    const float left = -(kButtonWidth / 2 + 20);
    const float right = kButtonWidth / 2 + 20;
    ForceUpdateBtnGrp = &Group(*Description, "ForceUpdateBtnGrp");
    QuitBtn = &Button(*ForceUpdateBtnGrp, "Quit", "退出应用", left, false);
    QuitBtn->OnClick([this] { Quit(); });
    ForceUpdateBtn = &Button(*ForceUpdateBtnGrp, "EnterUpdate", "立即更新", right, true);
    ForceUpdateBtn->OnClick([this] { EnterUpdate(); });

    OptionUpdateBtnGrp = &Group(*Description, "OptionUpdateBtnGrp");
    Button(*OptionUpdateBtnGrp, "BtnClose", "以后再说", left, false).OnClick([this] {
        BtnClose();
    });
    Button(*OptionUpdateBtnGrp, "EnterUpdate", "立即更新", right, true).OnClick([this] {
        EnterUpdate();
    });

    RetryBtnGrp = &Group(*Description, "RetryBtnGrp");
    // What went wrong stays on the card after the toast has gone.
    RetryBtnGrp->Add("FailText")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 0})
        .Pos({0, 24})
        .Size({kCardWidth - 80, 50})
        .Text("", Look::Secondary().Colour(FailedColor).Align(ui::HAlign::Center))
        .Raycast(false);
    // Quit and BtnClose share the left place; Init(updateInfo) activates one of them according to
    // whether the update is forced.
    Button(*RetryBtnGrp, "Quit", "退出应用", left, false).OnClick([this] { Quit(); });
    Button(*RetryBtnGrp, "BtnClose", "以后再说", left, false).OnClick([this] { BtnClose(); });
    Button(*RetryBtnGrp, "EnterUpdate", "重新下载", right, true).OnClick([this] { EnterUpdate(); });

    // After the package went its way: close, or quit where the update is forced.
    DoneBtnGrp = &Group(*Description, "DoneBtnGrp");
    // A single button is shown here, so both stand in the middle and Init(updateInfo) again
    // chooses between them.
    Button(*DoneBtnGrp, "Quit", "退出应用", 0, false).OnClick([this] { Quit(); });
    Button(*DoneBtnGrp, "BtnClose", "好的", 0, true).OnClick([this] { BtnClose(); });

    // Shorter than the description card, which is why the close icon has to be placed anew when
    // the cards change.
    Updating = &Card(*root, "Updating", 640);
    Updating->Add("Icon")
        .Anchor({0.5f, 1})
        .Pos({0, -130})
        .Size({150, 150})
        .Icon("cloud_download", 120, Look::AccentOnCard.ink);
    Updating->Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -230}).Size({760, 80}).Text(
        "正在更新", Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    ProcessText = &Updating->Add("ProcessText")
                       .Anchor({0.5f, 0})
                       .Pivot({0.5f, 0})
                       .Pos({0, 210})
                       .Size({400, 90});
    ProcessText->Text(
        "0%", Look::HomeClock().Size(64).Colour(Look::AccentOnCard.ink).Align(ui::HAlign::Center));
    auto& track = Updating->Add("ProcessTrack").Anchor({0.5f, 0}).Pos({0, 176}).Size({720, 24});
    track.Image(Look::Track).Radius(12).Raycast(false);
    // Stretched over the track with its pivot on the left edge, so a negative width delta shortens
    // the bar from the right: -360 on the track of 720 fills the left half. Refresh and
    // ProcessTime rely on this.
    ProcessBar = &track.Add("ProcessBar").Stretch().Pivot({0, 0.5f});
    ProcessBar->Image(Look::Accent).Radius(12).Raycast(false);
    ProcessDesc = &Updating->Add("ProcessDesc")
                       .Anchor({0.5f, 0})
                       .Pivot({0.5f, 0})
                       .Pos({0, 70})
                       .Size({760, 60});
    ProcessDesc->Text("", Look::Body().Size(36).Colour(DownloadingColor).Align(ui::HAlign::Center));
    // Needs both the icon and the card's size, so it can only come after they are built.
    PlaceClose(*Description);
}

}  // namespace KeltoProject::UiViews::Update
