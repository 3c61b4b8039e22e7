/*
 * Builds the tutorial's nodes and places each hint over its button. A hint is a full-size layer
 * holding a round spot and a text bubble, made by BuildStep without a final place; PlaceSpot moves
 * both to the target's position. Build leaves the canvas hidden and the schedule part inactive and
 * empty, for Awake to fill.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/core/DeviceWords.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/OnboardingParts.h"
#include "src/views/pages/onboarding/Tutorial.h"

namespace KeltoProject::UiViews::Global::Tutorial {

namespace ui = engine::ui;
using namespace Onboarding;

namespace {
// Diameter of the inner disc; the halo around it adds 18 on each side, 186 in all.
constexpr float kSpot = 150;
constexpr float kBubbleWidth = 660;
constexpr float kBubbleHeight = 300;
}  // namespace

void Tutorial::Build(ui::Node& parent) {
    ui::Node& root = parent.Add("Tutorial").Stretch();
    _root = root.Ref();
    Canvas = &root.Group();

    homeTutorial = &root.Add("homeTutorial").Stretch();
    homeTutorial->Add("Dim").Stretch().Image(Look::Mask.WithAlpha(0.6f));
    SettingBtnStep = &BuildStep("SettingBtnStep", "settings", "设置",
                                "关掉青岚的语音、写下你的建议、检查新版本，都在这里～");
    // BuildStep has to use the text within the call and must not keep the pointer, since a string
    // returned by value is gone after this statement.
    LivepaperBtnStep = &BuildStep("LivepaperBtnStep", "wallpaper", "动态壁纸",
                                  Commons::DeviceWords::TutorialWallpaper().c_str());
    SignBtnStep = &BuildStep("SignBtnStep", "event_available", "每日打卡",
                             "九个好习惯，每天打个卡，青岚帮你记着坚持了多少天～");
    MicBtnStep = &BuildStep("MicBtnStep", "mic", "说出你的日程",
                            "轻点打开语音页，长按就能直接开始说：“明天下午三点开会”～");

    // Only the buttons are in here, so the status bar inset that HandleNotch applies moves them
    // and not the spots, which follow the real button positions.
    Container = &homeTutorial->Add("Container").Stretch();
    SkipText =
        &Container->Add("SkipText").Anchor({1, 1}).Pivot({1, 1}).Pos({-48, -40}).Size({200, 96});
    SkipText->Add("BtnExitThis")
        .Stretch()
        .Image(Look::OnMask.WithAlpha(0.18f))
        .Radius(Look::Pill(96))
        .OnClick([this] { BtnExitThis(); })
        .Add("Label")
        .Stretch()
        .Text("跳过", Centred(Look::Body().Size(36).Colour(Look::OnMask)));
    _next = &PillButton(*Container, "BtnNext", "下一步", true)
                 .Anchor({0.5f, 1})
                 .Pos({0, -1450})
                 .Size({480, 128});
    _next->OnClick([this] { BtnNext(); });

    schedueTutorial = &root.Add("schedueTutorial").Stretch();
    schedueTutorial->SetActive(false);
    Commons::UiCommonUtils::DisplayCanvasRightNow(*Canvas, false);
}

ui::CanvasGroup& Tutorial::BuildStep(const char* name, const char* icon, const char* title,
                                     const char* body) {
    ui::Node& stepNode = homeTutorial->Add(name).Stretch();
    ui::Node& spot = stepNode.Add("Spot")
                         .Size({kSpot + 36, kSpot + 36})
                         .Image(Look::Accent.WithAlpha(0.45f))
                         .Radius((kSpot + 36) / 2)
                         .Raycast(false);
    spot.Add("Disc").Size({kSpot, kSpot}).Image(Look::Card).Radius(kSpot / 2).Raycast(false);
    spot.Add("Icon").Size({kSpot, kSpot}).Icon(icon, 72, Look::TextMain);

    ui::Node& bubble = stepNode.Add("Bubble")
                           .Size({kBubbleWidth, kBubbleHeight})
                           .Image(Look::Card)
                           .Radius(Look::CardRadius)
                           .Raycast(false);
    bubble.Add("Accent")
        .Anchor({0, 1})
        .Pivot({0, 1})
        .Pos({56, -56})
        .Size({8, 52})
        .Image(Look::Accent)
        .Radius(4)
        .Raycast(false);
    bubble.Add("Title").Anchor({0, 1}).Pivot({0, 1}).Pos({88, -48}).Size({520, 68}).Text(
        title, Look::PageTitle().Size(46).Align(ui::HAlign::Left, ui::VAlign::Middle));
    // The width is 660 - 112 = 548, so 56 stay free on each side; reaching from 136 to 276, it
    // leaves 24 below.
    bubble.Add("Body")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -136})
        .Size({-112, 140})
        .Text(body, Look::Paragraph().Size(36).Colour(Look::TextSecondary));
    return stepNode.Group();
}

void Tutorial::PlaceSpot(ui::CanvasGroup& stepGroup, const ui::Node* target, ui::Vec2 fallback,
                         bool above) {
    ui::Node& stepNode = stepGroup.Owner();
    // Target and fallback are both in canvas coordinates, so one conversion to the step's own
    // space serves both.
    const ui::Vec2 centre = target ? target->WorldRect().Center() : fallback;
    const ui::Vec2 local = stepNode.CanvasToLocal(centre);
    stepNode.Find("Spot")->Pos(local);
    ui::Node& bubble = *stepNode.Find("Bubble");
    if (above) {
        // The bubble's lower edge lies 150 above the spot's centre, 57 clear of the halo with its
        // radius of 93. Sideways it stays in the middle of the layer, not over the button.
        bubble.Pivot({0.5f, 0}).Pos({0, local.y + kSpot});
    } else {
        // The bubble's right edge lies 150 * 0.75 = 112.5 left of the spot's centre, 19.5 clear of
        // the halo, and the bubble reaches 660 further left.
        bubble.Pivot({1, 0.5f}).Pos({local.x - kSpot * 0.75f, local.y});
    }
}

}  // namespace KeltoProject::UiViews::Global::Tutorial
