/*
 * Builds the node tree of the agreement prompt: a dimming layer, the bottom sheet over it and the
 * full-screen reader on top. Build makes them in that order and stores pointers to the nodes and
 * groups that the class later moves, fades or fills, so it has to run before the other methods, as
 * the constructor sees to. Clicks are bound here to the class's Btn methods.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/core/DeviceWords.h"
#include "src/views/pages/global/ProtocolReader.h"
#include "src/views/pages/onboarding/OnboardingParts.h"
#include "src/views/pages/onboarding/ProtocolTips.h"

namespace ui = engine::ui;
namespace Look = KeltoProject::Look;
using namespace KeltoProject::UiViews::Onboarding;

namespace {

constexpr float kFrameHeight = 1060;
constexpr float kSide = 72;

std::string LoadText(const char* name) {
    return KeltoProject::Commons::DeviceWords::Document(name);
}

// A text link: accent coloured, no box.
ui::Node& Link(ui::Node& parent, std::string name, const std::string& label) {
    // The size is a starting value: both callers set their own. The clear image draws nothing but
    // gives the link's whole rectangle something to tap.
    ui::Node& link = parent.Add(std::move(name)).Size({420, 90});
    link.Image(ui::Color::Clear());
    link.Add("Label").Stretch().Text(
        label,
        Centred(
            Look::Body().Size(38).Weight(ui::FontWeight::Medium).Colour(Look::AccentOnCard.ink)));
    return link;
}

}  // namespace

void ProtocolTips::Build(ui::Node& parent) {
    ui::Node& root = parent.Add("ProtocolTips").Stretch();
    _root = root.Ref();
    Self = &root.Group();
    // Whatever waits underneath (the note of the day) is dimmed and out of reach.
    root.Add("Dim").Stretch().Image(Look::Mask.WithAlpha(0.45f));
    BuildFrame(root);
    BuildReader(root);
}

void ProtocolTips::BuildFrame(ui::Node& root) {
    // Anchored to the bottom edge across the full width but pivoted at its top, so the anchored y
    // is the height of the panel's top above the screen's bottom. DisplayFrame relies on this.
    Frame = &root.Add("Frame").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 1}).Size({0, kFrameHeight});
    Frame->Image(Look::Card).Radius(Look::SheetRadius);
    Frame->Get<ui::Image>()->SetShadow(Look::SheetShadow);
    // Square bottom corners: the panel stands on the screen's edge.
    Frame->Add("Base").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 120}).Image(Look::Card);
    Frame->Add("Grip").Anchor({0.5f, 1}).Pos({0, -36}).Size({96, 10}).Image(Look::Grip).Radius(5);

    ui::Node& badge = Frame->Add("Badge").Anchor({0.5f, 1}).Pos({0, -170}).Size({168, 168});
    badge.Image(Look::AccentSoft).Radius(84).Raycast(false);
    badge.Add("Ring").Size({120, 120}).Image(Look::PrimaryButton.ground).Radius(60).Raycast(false);
    Glyph(badge, "Shield", "\xee\xa3\xa8", 64, Look::PrimaryButton.ink);  // verified_user

    Frame->Add("Title").Anchor({0.5f, 1}).Pos({0, -310}).Size({900, 80}).Text(
        "欢迎使用青岚", Look::PageTitle().Size(56).Align(ui::HAlign::Center));
    // Stretched sideways, so the width is relative: -2 * 72 = -144 leaves 72 free on either side.
    Frame->Add("Body")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -372})
        .Size({-2 * kSide, 300})
        .Text(KeltoProject::Commons::DeviceWords::WelcomeBody(), Look::Paragraph().Size(38).Colour(Look::TextSecondary));

    ui::Node& links = Frame->Add("Links").Anchor({0.5f, 1}).Pos({0, -715}).Size({900, 90});
    // The links meet around the middle word: this one's right edge is 34 left of the centre and
    // the other's left edge 34 right of it, which leaves 68 for the word's 60.
    Link(links, "BtnOpenServiceProtocol", "《用户服务协议》")
        .Pivot({1, 0.5f})
        .Pos({-34, 0})
        .Size({330, 90})
        .OnClick([this] { BtnOpenServiceProtocol(); });
    links.Add("And").Size({60, 90}).Text(
        "和", Centred(Look::Body().Size(36).Colour(Look::TextSecondary)));
    Link(links, "BtnOpenPrivacyProtocol", "《隐私政策》")
        .Pivot({0, 0.5f})
        .Pos({34, 0})
        .Size({240, 90})
        .OnClick([this] { BtnOpenPrivacyProtocol(); });

    BtnGroup = &Frame->Add("BtnGroup")
                    .Anchor({0, 1}, {1, 1})
                    .Pivot({0.5f, 1})
                    .Pos({0, -820})
                    .Size({-2 * kSide, 128});
    auto& grid = BtnGroup->Ensure<ui::GridLayout>();
    // The width of 400 holds until Init, which divides the real row width; the height of 128
    // stays.
    grid.cellSize = {400, 128};
    grid.spacing = {36, 0};
    grid.columns = 2;
    PillButton(*BtnGroup, "BtnQuit", "不同意", false).OnClick([this] { BtnQuit(); });
    PillButton(*BtnGroup, "BtnConfirm", "同意并继续", true).OnClick([this] { BtnConfirm(); });
    // Half of the cell height of 128, so the ends are fully round.
    for (auto& button : BtnGroup->Children()) button->Radius(64);
}

void ProtocolTips::BuildReader(ui::Node& root) {
    // The background is on the page and not on PageTrans, so it still fills the strip behind the
    // status bar when HandleNotch lowers PageTrans's top.
    ui::Node& page = root.Add("ProtocolPage").Stretch().Image(Look::PageBackground);
    ProtocolPage = &page.Group();
    PageTrans = &page.Add("PageTrans").Stretch();

    ui::Node& bar = PageTrans->Add("TopBar").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 150});
    bar.Add("BtnBackToMain")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({24, 0})
        .Size({120, 120})
        .Image(ui::Color::Clear())
        .OnClick([this] { BtnBackToMain(); })
        .Add("Icon")
        .Stretch()
        .Icon("chevron_left", 72, Look::TextMain);
    _readerTitle = bar.Add("Title")
                       .Size({700, 80})
                       .Text("用户服务协议", Look::PageTitle().Size(48).Align(ui::HAlign::Center))
                       .Get<ui::Text>();
    bar.Add("Line").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 2}).Image(Look::BarLine);

    // Starts 170 below the top, 20 under the bar of 150.
    ui::Node& texts = PageTrans->Add("Texts").Stretch({0, 0}, {0, -170});
    // Both documents are loaded while building, not when the reader opens. The group pointers
    // taken below come from these readers and must not be used after they are gone.
    _serviceText = std::make_unique<KeltoProject::ProtocolReader>(texts, "UserServicePage",
                                                                  LoadText("Text/user_service"));
    _privacyText = std::make_unique<KeltoProject::ProtocolReader>(texts, "PrivacyPage",
                                                                  LoadText("Text/privacy"));
    UserServicePage = &_serviceText->Group();
    PrivacyPage = &_privacyText->Group();
}
