/*
 * Builds a hidden node tree once in the constructor, then shows and hides it through its canvas
 * group. The shorter Display overloads and DisplayOver all end in the three-argument Display,
 * which switches the group, stops a running spin and, when showing, raises the overlay, sets the
 * text and starts a new spin. _seq holds the endless rotation between StartSpin and StopSpin. Img,
 * TextCmp and _panel point into the tree that _root tracks, so they are usable only while that
 * tree lives.
 */
#include "src/views/pages/global/Loading.h"

#include <cmath>
#include <numbers>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"

namespace KeltoProject::UiViews::Global {

namespace {

using engine::ui::Color;
using engine::ui::Node;

constexpr int kDots = 12;
constexpr float kRingRadius = 46;
constexpr float kDotSize = 18;

// The spinner: a ring of dots fading towards the tail, so turning it reads as motion.
void BuildSpinner(Node& img) {
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 is the head at the top; the tail runs anticlockwise behind it, as the ring turns
        // clockwise.
        const double angle = std::numbers::pi / 2 + 2 * std::numbers::pi * i / kDots;
        // Opacity falls evenly from 1 at dot 0: dot 6 gets 0.6 and dot 11 about 0.27, so the end
        // of the tail stays faintly visible beside the head.
        const float alpha = 1.0f - 0.8f * static_cast<float>(i) / kDots;
        img.Add("Dot" + std::to_string(i))
            .Pos({static_cast<float>(kRingRadius * std::cos(angle)),
                  static_cast<float>(kRingRadius * std::sin(angle))})
            .Size({kDotSize, kDotSize})
            .Image(Look::Accent.WithAlpha(alpha))
            .Radius(kDotSize / 2)
            .Raycast(false);
    }
}

}  // namespace

Loading::Loading(Node& parent) {
    Build(parent);
}

Loading::~Loading() {
    // Comes before the tree is destroyed, because it kills the tweens on Img and writes Img's
    // rotation.
    StopSpin();
    if (Node* root = _root.Get()) root->Destroy();
}

void Loading::Build(Node& parent) {
    // The full-screen dimmer is what catches the touches under the overlay.
    Node& root = parent.Add("Loading").Stretch().Image(Look::Mask.WithAlpha(0.25f)).Active(false);
    _root = root.Ref();
    Commons::UiCommonUtils::DisplayCanvasRightNow(root.Group(), false);
    Node& panel = root.Add("Panel").Size({300, 300}).Image(Look::Card).Radius(Look::CardRadius);
    _panel = &panel;
    panel.Ensure<engine::ui::Image>().SetShadow(Look::PopupShadow);
    Img = &panel.Add("Img").Pos({0, 30}).Size({120, 120});
    BuildSpinner(*Img);
    const auto style = Look::Body()
                           .Size(32)
                           .Align(engine::ui::HAlign::Center, engine::ui::VAlign::Middle)
                           .Wrap(engine::ui::TextWrap::None);
    TextCmp = panel.Add("TextCmp")
                  .Anchor({0.5f, 0})
                  .Pos({0, 60})
                  .Size({280, 50})
                  .Text("", style)
                  .Get<engine::ui::Text>();
}

Node& Loading::Root() const {
    return *_root.Get();
}

engine::ui::CanvasGroup& Loading::Group() const {
    return Root().Group();
}

bool Loading::Spinning() const {
    return _seq && _seq->IsActive();
}

void Loading::Init() {
    // Changes only the active flag; the group keeps the state that Build or the last Display gave
    // it.
    Root().SetActive(true);
}

void Loading::Display(bool isShow) {
    Display(isShow, 0);
}

void Loading::Display(bool isShow, float duration) {
    Display(isShow, duration, "");
}

void Loading::DisplayOver(const Node& area, float duration, const std::string& text) {
    Display(true, duration, text);
    // Display puts the panel back at the centre, so this move has to come after it.
    _panel->Pos(Root().CanvasToLocal(area.WorldRect().Center()));
}

void Loading::Display(bool isShow, float duration, const std::string& text) {
    Node& root = Root();
    _panel->Pos({0, 0});
    Commons::UiCommonUtils::DisplayCanvas(Group(), isShow, duration);
    if (isShow && !root.ActiveSelf()) root.SetActive(true);
    // Needed in both directions: hiding leaves the ring upright and still, and a repeated show
    // replaces the running sequence instead of adding a second one on the same node.
    StopSpin();
    if (!isShow) return;
    root.SetAsLastSibling();
    TextCmp->SetText(text);
    StartSpin();
}

void Loading::StopSpin() {
    if (_seq) {
        _seq->Kill();
        _seq = nullptr;
    }
    if (Img) Img->SetRotation(0);
}

void Loading::StartSpin() {
    // Two half turns at constant speed, repeated: clockwise once a second. The halves start from
    // fixed angles so every loop turns the same way from upright.
    auto first = engine::tween::Rotate(*Img, -180, 0.5f);
    first->From(0).SetEase(engine::tween::Ease::Linear);
    auto second = engine::tween::Rotate(*Img, -360, 0.5f);
    second->From(-180).SetEase(engine::tween::Ease::Linear);
    _seq = engine::tween::Sequence::Create();
    _seq->Append(first).Append(second);
    // -1 repeats without end, so the spin lasts until StopSpin kills it.
    _seq->SetLoops(-1, engine::tween::LoopType::Restart);
}

}  // namespace KeltoProject::UiViews::Global
