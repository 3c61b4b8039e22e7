#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Home {

// Her speech bubble on the home page: sizes itself to the line, slides in under the clock and
// closes itself when the line's time is up. A new line while it shows only swaps the text.
class TalkView : public engine::Component, public engine::SingleInstance<TalkView> {
  public:
    // Builds the bubble ("TalkView", with "TalkView/Content") under `parent`, hidden.
    explicit TalkView(engine::ui::Node& parent);

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Activates the bubble's node (the home page calls it when it sets itself up).
    void Init();
    // At once; the bubble catches input only while shown.
    void Display(bool isShow);
    void Display(bool isShow, float duration);
    // Shows `content` for `duration` seconds; `showEase` curves the slide-in.
    void ShowTalk(const std::string& content, float duration,
                  engine::tween::Ease showEase = engine::tween::Ease::OutSine);
    // Waits `afterSec`, then fades the bubble out.
    engine::Routine DelayClose(float afterSec);

    bool IsShow() const { return _isShow; }
    engine::ui::Node& Root() const;

    // The part of the canvas the user can see, in canvas units (her desktop window may reach past
    // the screen's edge); unset or empty: all of it.
    std::function<std::optional<engine::ui::Rect>()> OnScreen;

    engine::ui::Text* Content = nullptr;
    engine::ui::CanvasGroup* SelfCanvas = nullptr;
    float yPadding = 35;

  private:
    void Build(engine::ui::Node& parent);
    float SideShift() const;
    // `card`: where the bubble shows (canvas units); none: not yet placed.
    void AimTail(std::optional<engine::ui::Rect> card);

    engine::ui::NodeRef _root;
    engine::ui::NodeRef _tail;
    bool _isShow = false;
    engine::ui::Vec2 _hiddenPos{0, 750};
    engine::RoutineHandle _delayCloseFunc;
    static constexpr float _closeDuration = 0.2f;
};

}  // namespace KeltoProject::UiViews::Home
