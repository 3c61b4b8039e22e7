#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "src/character/EyeAutoBlink.h"
#include "src/character/IdleActions.h"
#include "src/character/LookTarget.h"
#include "src/character/Touch.h"

namespace engine {
class Renderer;
}
namespace engine::ui {
class Node;
}
namespace engine::puppet {
class Animator;
class Character;
class CharacterView;
}  // namespace engine::puppet

namespace KeltoProject::Controllers::Character {

// 青岚 on the home page: shows or hides her, fires her motions, and turns a quick tap on her
// into the names of the body areas hit. Her eyes follow the finger and blink on their own.
// Without a model (a broken install) she is simply absent and every call does nothing.
class CharacterController : public engine::Component,
                            public engine::SingleInstance<CharacterController> {
  public:
    // Makes the node "Character" under `parent` and loads her from the "character" resources.
    CharacterController(engine::ui::Node& parent, engine::Renderer& renderer);
    ~CharacterController() override;

    // Tap detection and the press logger.
    void Update() override;
    // Look target, blink and mouth first, then the model steps and the view syncs.
    void LateUpdate() override;

    void EnableRender(bool enable);
    void EnableTouch(bool enable);
    void PlayMotion(const std::string& triggerName);
    void PlayMotion(const std::string& stateName, bool state);
    // Any UI element under the point (canvas coordinates).
    bool IsPointerOverUi(engine::ui::Vec2 screenPosition) const;
    // Hit-tests the pointer position and reports the areas (or the miss).
    void HandleTouch();

    // Where the pointer is while no button is held, if she should follow it then too (on the
    // desktop her eyes follow the mouse anywhere on the screen); canvas units.
    std::function<std::optional<engine::ui::Vec2>()> HoverPointer;

    // Set by the interaction manager.
    std::function<void(const std::vector<std::string>&)> OnTouch;
    std::function<void()> OnTouchInvaild;
    // True while she says a line: no idle action starts then.
    std::function<bool()> LinePlaying;
    // The router also sets it directly.
    bool _canTouch = true;

    // Null when the model failed to load.
    engine::puppet::Animator* animator = nullptr;
    engine::puppet::Character* Model() const { return _character.get(); }
    engine::puppet::CharacterView* View() const { return _view.get(); }
    // Her mouth as posed now, canvas units; none without a model.
    std::optional<engine::ui::Vec2> MouthPoint() const;
    // Her node ("Character"): switched off, she is not drawn. LookTarget measures against it as
    // against the camera's viewport.
    engine::ui::Node* Drawables = nullptr;

    LookTarget lookTarget;
    EyeAutoBlink eyeAutoBlink;
    IdleActions idleActions;
    Touch touch;

    // Tests without a model answer the hit test here (canvas point -> names, front to back).
    std::function<std::vector<std::string>(engine::ui::Vec2)> hitTestForTests;

  private:
    std::vector<std::string> HitTest(engine::ui::Vec2 canvasPoint) const;
    bool PointerIsDown() const;
    void StartIdleAction();
    engine::ui::Vec2 PointerPosition() const;

    static constexpr size_t _maxHits = 4;
    static constexpr float _tapSeconds = 0.5f;
    std::unique_ptr<engine::puppet::Character> _character;
    std::unique_ptr<engine::puppet::CharacterView> _view;
    float _clickTime = 0;
    bool _wasDown = false;
};

}  // namespace KeltoProject::Controllers::Character
