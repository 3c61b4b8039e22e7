#pragma once

#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

class cardSetter;

// The schedule part of the tutorial: a dimming mask with a clear window over the practice card,
// an instruction near it and a hand showing the gesture, step by step until the last screen.
class MaskSetter : public engine::Component, public engine::SingleInstance<MaskSetter> {
  public:
    // Where the clear window stands.
    enum class Window { WholeCard, LeftEnd, RightEnd };

    static constexpr float kSideGap = 13;    // dark margin left and right of the window
    static constexpr float kWindowTop = 25;  // window top below the card's top
    static constexpr float kWindowHeight = 250;
    static constexpr float kLeftEndWidth = 250;
    static constexpr float kRightEndWidth = 340;

    // Builds the mask ("MaskSetter") under parent, over the practice card.
    MaskSetter(engine::ui::Node& parent, cardSetter& card);
    ~MaskSetter() override;

    // Layout keys while the schedule steps show: U measures the card again, I, O and P lay the
    // window over the whole card, its left end and its right end.
    void Update() override;

    // Switches the menu bar to the schedule page, measures the card and shows step 2.
    void setStatus();
    void initBasicTar();
    void SetStep1();
    void SetStep2();
    void SetStep3();
    void SetStep4();
    void SetStep5();
    void SetStep6();
    void SetStep7();
    void finalTutorial();
    void OnSkip();
    void OnClickFinish();
    // Lays the dark pieces around the window at once.
    void ApplyWindow(Window window);

    engine::ui::Node* parent = nullptr;
    engine::ui::Node* TargetReference = nullptr;
    engine::ui::Node* Target = nullptr;
    engine::ui::Node* Mask = nullptr;
    engine::ui::Node* Backing = nullptr;  // under the card, the window's dark
    engine::ui::Node* topPart = nullptr;
    engine::ui::Node* buttonPart = nullptr;
    engine::ui::Node* leftPart = nullptr;
    engine::ui::Node* rightPart = nullptr;
    engine::ui::Node* sidLeftPart = nullptr;
    engine::ui::Node* sideRightPart = nullptr;
    engine::ui::Node* selfSidLeftPart = nullptr;
    engine::ui::Node* selfSideRightPart = nullptr;
    engine::ui::CanvasGroup* full = nullptr;
    engine::ui::Node* handleft = nullptr;
    engine::ui::Node* handright = nullptr;
    engine::ui::Node* SkipText = nullptr;
    engine::ui::Node* des = nullptr;
    float offsetTop = 0;

    // The step shown last (2 .. 7, 8 for the last screen; 0 before the first).
    int CurrentStep() const { return _step; }
    const std::string& Instruction() const;
    bool HandPlaying(bool left) const;

  private:
    void Build(engine::ui::Node& root);
    bool ScheduleStepsShowing() const;
    void Show(int step, const char* text, Window window);
    void PlayHand(bool left);
    void StopHand(bool left);
    void PauseHand(bool left);
    void PlaceTopEdge(engine::ui::Node& node, float x, float width, bool fromRight) const;

    cardSetter* _card = nullptr;
    engine::ui::NodeRef _root;
    engine::ui::Node* _glow = nullptr;
    engine::tween::SequencePtr _leftHand;
    engine::tween::SequencePtr _rightHand;
    engine::tween::TweenPtr _glowPulse;
    int _step = 0;
};
