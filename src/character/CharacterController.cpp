/*
 * Drives the model once a frame and turns the pointer into looks and taps. Update watches the
 * pointer for press and release and passes a quick tap to HandleTouch, which reports the areas hit
 * through OnTouch. LateUpdate then gathers the inputs (look target, blink, idle action, voice),
 * steps the model and syncs the view. The constructor either sets up model, view and animator
 * together or leaves all three empty, and the later null checks rest on that.
 */
#include "src/character/CharacterController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/puppet/Character.h"
#include "engine/puppet/CharacterView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "src/character/VoicePlayer.h"

namespace KeltoProject::Controllers::Character {

namespace ui = engine::ui;

namespace {

// She stands just above the menu bar, a little under two thirds of the screen tall: her crown
// stays clear of a two-row bubble under the clock (a hop included), her shoes in sight.
constexpr float kFeet = 0.10f;
constexpr float kStandHeight = 0.73f;

}  // namespace

CharacterController::CharacterController(ui::Node& parent, engine::Renderer& renderer) {
    Drawables = &parent.Add("Character").Anchor({0, kFeet}, {1, kStandHeight}).Pivot({0.5f, 0});
    Drawables->Offsets({0, 0}, {0, 0});
    lookTarget.CharacterCamera = Drawables;
    touch.HitTest = [this](ui::Vec2 point) { return HitTest(point); };

    const auto dir = engine::Resources::Root() / "character";
    try {
        _character = engine::puppet::Character::Load(dir);
        _view = std::make_unique<engine::puppet::CharacterView>(*_character, *Drawables, renderer);
        animator = &_character->GetAnimator();
        // Assigned last, so after a failed load Controller stays empty and no blink reaches a
        // missing model.
        eyeAutoBlink.Controller = [this](float closure) { _character->SetBlink(closure); };
    } catch (const std::exception& e) {
        // The app runs on without her: every call below checks for the model.
        engine::Log::Fault(std::string("character not loaded: ") + e.what());
        // If the view's constructor throws, the model is already loaded, so it is dropped too. The
        // animator belongs to the model and must not be kept past it.
        _view.reset();
        _character.reset();
        animator = nullptr;
    }
}

CharacterController::~CharacterController() {
    // The view was built on the model, so it goes first.
    _view.reset();
}

bool CharacterController::PointerIsDown() const {
    auto* canvas = Drawables->GetCanvas();
    return canvas && canvas->Events().PointerIsDown();
}

ui::Vec2 CharacterController::PointerPosition() const {
    auto* canvas = Drawables->GetCanvas();
    return canvas ? canvas->Events().LastPosition() : ui::Vec2{};
}

// Works on changes between frames, with _wasDown holding the last state. Pressed at 10.0 s and
// released at 10.3 s is a tap; released at 10.5 s it is not, as the limit itself is excluded.
void CharacterController::Update() {
    const bool down = PointerIsDown();
    if (down && !_wasDown) {
        _clickTime = float(engine::Time::Seconds());
        if (_character || hitTestForTests) touch.OnPress(PointerPosition());
    } else if (!down && _wasDown) {
        if (float(engine::Time::Seconds()) - _clickTime < _tapSeconds && _canTouch) HandleTouch();
    }
    _wasDown = down;
}

// A hover position stands in for a held pointer, but only while no button is down, so a real press
// takes precedence.
void CharacterController::LateUpdate() {
    lookTarget.pointerHeld = PointerIsDown();
    lookTarget.pointerPosition = PointerPosition();
    if (!lookTarget.pointerHeld && HoverPointer) {
        if (const auto hover = HoverPointer()) {
            lookTarget.pointerHeld = true;
            lookTarget.pointerPosition = *hover;
        }
    }
    // Runs before the visibility check, so the blink keeps its rhythm while she is hidden.
    eyeAutoBlink.LateUpdate(engine::Time::DeltaTime());
    // Hidden, she costs nothing; she picks up where she was when shown again.
    if (!_character || !Drawables->ActiveInHierarchy()) return;

    if (lookTarget.IsActive()) {
        const auto target = lookTarget.GetPosition();
        _character->SetLookTarget(std::clamp(target[0], -1.0f, 1.0f),
                                  std::clamp(target[1], -1.0f, 1.0f));
    }
    // Comes before the model's Update so that a trigger set now counts in this frame's step. Being
    // past the visibility check, the idle wait stands still while she is hidden.
    StartIdleAction();
    auto* voice = VoicePlayer::GetInstance();
    _character->SetVoice(voice ? voice->CurrentSound() : engine::puppet::VoiceSound{});
    _character->Update(engine::Time::DeltaTime());
    _view->Sync();
}

// Uses animator unchecked, so it may be called only with a loaded model, as LateUpdate ensures. An
// unset LinePlaying counts as no line.
void CharacterController::StartIdleAction() {
    const bool quiet = !animator->IsInMotion() &&
                       !animator->GetBool(engine::puppet::Animator::kForceBack) &&
                       !(LinePlaying && LinePlaying());
    const std::string action =
        idleActions.Update(engine::Time::DeltaTime(), quiet, engine::DateTime::Now().Hour());
    // A model without that action simply stands on.
    if (!action.empty() && animator->FindMotion(action)) animator->SetTrigger(action);
}

std::optional<ui::Vec2> CharacterController::MouthPoint() const {
    // The closed mouth: every mouth shape is drawn around it.
    return _view ? _view->PartCentre("MouthSmile") : std::nullopt;
}

void CharacterController::EnableRender(bool enable) {
    Drawables->SetActive(enable);
}

void CharacterController::EnableTouch(bool enable) {
    _canTouch = enable;
}

void CharacterController::PlayMotion(const std::string& triggerName) {
    if (animator) animator->SetTrigger(triggerName);
}

void CharacterController::PlayMotion(const std::string& stateName, bool state) {
    if (animator) animator->SetBool(stateName, state);
}

bool CharacterController::IsPointerOverUi(ui::Vec2 screenPosition) const {
    auto* canvas = Drawables->GetCanvas();
    return canvas && !canvas->Events().RaycastAll(screenPosition).empty();
}

std::vector<std::string> CharacterController::HitTest(ui::Vec2 canvasPoint) const {
    std::vector<std::string> names;
    if (hitTestForTests) {
        names = hitTestForTests(canvasPoint);
    } else if (_view && Drawables->ActiveInHierarchy()) {
        names = _view->HitTest(canvasPoint, _maxHits);
    }
    // The view already gets the limit as an argument; this also caps the list from the test hook.
    if (names.size() > _maxHits) names.resize(_maxHits);
    return names;
}

// Uses the last pointer position, as the button is already up. UI under the point swallows the
// tap, and without OnTouch even a miss goes unreported.
void CharacterController::HandleTouch() {
    const ui::Vec2 position = PointerPosition();
    if (IsPointerOverUi(position) || !OnTouch) return;
    if (!_character && !hitTestForTests) return;
    const std::vector<std::string> names = HitTest(position);
    if (!names.empty()) {
        OnTouch(names);
    } else if (OnTouchInvaild) {
        OnTouchInvaild();
    }
}

}  // namespace KeltoProject::Controllers::Character
