/*
 * Shows and changes the voice setting that VoicePlayer stores. Start fetches the player and
 * applies the stored value without animation; a tap inverts that value and goes through Switch,
 * which adds a toast to the work of SwitchNoMsg. SwitchNoMsg saves, repaints and mutes or unmutes;
 * Start and OnLWPon call it directly and so show no toast.
 */
#include "src/views/components/SliderCtrl1.h"

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/character/VoicePlayer.h"
#include "src/views/components/SliderCtrl.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject::UiComponent {

using engine::ui::Color;
using engine::ui::Node;
namespace tw = engine::tween;

namespace {
constexpr float kWidth = SliderCtrl::kWidth;
constexpr float kHeight = SliderCtrl::kHeight;
}  // namespace

SliderCtrl1::SliderCtrl1(Node& parent, std::string name) {
    Node& root = parent.Add(std::move(name)).Size({kWidth, kHeight});
    _root = root.Ref();
    Bg = &root.Add("Bg").Stretch().Image(UnActiveColor).Radius(kHeight / 2).Raycast(false);
    SliderCtrl::AddKnobAndClickArea(root, Block, ClickArea);
}

SliderCtrl1::~SliderCtrl1() {
    if (Node* root = _root.Get()) {
        if (tw::TweenRunner::GetInstance()) {
            tw::Kill(Block);
            tw::Kill(Bg->Get<engine::ui::Image>());
        }
        root->Destroy();
    }
}

Node& SliderCtrl1::Root() const {
    return *_root.Get();
}

// Without a player the setting counts as off.
bool SliderCtrl1::StoredStatus() const {
    return _voicePlayer && _voicePlayer->GetVoiceStatusFromStorage();
}

void SliderCtrl1::Start() {
    _voicePlayer = Controllers::VoicePlayer::GetInstance();
    // Must come before SwitchNoMsg, which moves the knob: on is x = 32, off is x = -32.
    _defaultActivePosX = Block->AnchoredPosition().x;
    ClickArea->OnClick([this] {
        // Read from storage at each tap, so a value saved elsewhere in the meantime is the one
        // inverted.
        const bool active = !StoredStatus();
        Switch(active, Duration);
        if (OnClick) OnClick(active);
    });
    SwitchNoMsg(StoredStatus(), 0);
}

void SliderCtrl1::SwitchNoMsg(bool Active, float duration) {
    if (_voicePlayer) _voicePlayer->SaveVoiceStatusToStorage(Active);
    auto& bg = *Bg->Get<engine::ui::Image>();
    const Color color = Active ? ActiveColor : UnActiveColor;
    const float x = Active ? _defaultActivePosX : -_defaultActivePosX;
    tw::Kill(Block);
    tw::Kill(&bg);
    if (duration <= 0) {
        bg.SetColor(color);
        Block->SetAnchoredPosition({x, Block->AnchoredPosition().y});
    } else {
        tw::ColorTo(bg, color, duration);
        tw::MoveX(*Block, x, duration);
    }
    if (_voicePlayer) _voicePlayer->MuteVoice(!Active);
}

void SliderCtrl1::Switch(bool Active, float duration) {
    SwitchNoMsg(Active, duration);
    if (auto* toast = MessageView::GetInstance()) {
        toast->ShowMsg(Active ? "青岚语音已开启" : "青岚语音已关闭", 1.5f);
    }
}

// Muting here skips the save, so the stored choice survives and is applied again when is_on turns
// false. Start must have run first, as it sets the player and the knob's on position.
void SliderCtrl1::OnLWPon(bool is_on) {
    if (is_on) {
        if (_voicePlayer) _voicePlayer->MuteVoice(true);
        return;
    }
    SwitchNoMsg(StoredStatus(), 0);
}

}  // namespace KeltoProject::UiComponent
