/*
 * Builds a pill with a knob and moves it between two states. The constructor makes the nodes,
 * Start records the knob's laid-out x and wires the tap, and both Start and the tap go through
 * Switch, the one place where status, colour and knob position change together.
 */
#include "src/views/components/SliderCtrl.h"

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/views/components/NoDrawingRaycast.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiComponent {

using engine::ui::Color;
using engine::ui::Node;

namespace {
constexpr float kKnob = 64;
}  // namespace

void SliderCtrl::AddKnobAndClickArea(Node& root, Node*& block, Node*& clickArea) {
    // For the 144 by 80 pill, x is (144 - 80) / 2 = 32, which leaves the 64 wide knob a margin of
    // 8 at the right end, the same as above and below it.
    block = &root.Add("Block")
                 .Pos({(kWidth - kHeight) / 2, 0})
                 .Size({kKnob, kKnob})
                 .Image(Look::Card)
                 .Radius(kKnob / 2)
                 .Raycast(false);
    block->Ensure<engine::ui::Image>().SetShadow({Look::ShadowInk.WithAlpha(0.18f), {0, 2}, 6});
    clickArea = &NoDrawingRaycast::Add(root, "ClickArea");
}

SliderCtrl::SliderCtrl(Node& parent, bool defaultStatus, std::string name)
    : DefaultStatus(defaultStatus) {
    Node& root = parent.Add(std::move(name))
                     .Size({kWidth, kHeight})
                     .Image(UnActiveColor)
                     .Radius(Look::Pill(kHeight));
    root.Raycast(false);
    _root = root.Ref();
    AddKnobAndClickArea(root, Block, ClickArea);
}

SliderCtrl::~SliderCtrl() {
    // If the root is already gone, Block went with it and must not be touched. Tweens are stopped
    // before the nodes they write to are destroyed.
    if (Node* root = _root.Get()) {
        if (engine::tween::TweenRunner::GetInstance()) {
            engine::tween::Kill(Block);
            engine::tween::Kill(&Background());
        }
        root->Destroy();
    }
}

Node& SliderCtrl::Root() const {
    return *_root.Get();
}

engine::ui::Image& SliderCtrl::Background() const {
    return *Root().Get<engine::ui::Image>();
}

void SliderCtrl::Start() {
    // Read before the first Switch, which overwrites the knob's x.
    _defaultActivePosX = Block->AnchoredPosition().x;
    // OnClick replaces whatever the button did before.
    ClickArea->OnClick([this] {
        Switch(!_status, Duration);
        if (OnClick) OnClick(_status);
    });
    Switch(DefaultStatus, 0);
}

void SliderCtrl::Switch(bool Active, float duration) {
    _status = Active;
    const Color color = Active ? ActiveColor : UnActiveColor;
    const float x = Active ? _defaultActivePosX : -_defaultActivePosX;
    // Needed before the instant branch too, where a slide still under way would overwrite the
    // values just set.
    engine::tween::Kill(Block);
    engine::tween::Kill(&Background());
    if (duration <= 0) {
        Background().SetColor(color);
        Block->SetAnchoredPosition({x, Block->AnchoredPosition().y});
        return;
    }
    engine::tween::ColorTo(Background(), color, duration);
    engine::tween::MoveX(*Block, x, duration);
}

}  // namespace KeltoProject::UiComponent
