#pragma once

#include "engine/base/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class CanvasGroup;
class Node;
struct PointerEvent;
}  // namespace engine::ui

// The practice card of the tutorial: a stand-alone copy of a schedule card (its face, strips,
// slide positions and strip animations) that drives the tutorial's steps as the user swipes
// and taps it.
class cardSetter : public engine::Component {
  public:
    enum class BlockShowType { None = 0, Left = 1, Right = 2 };

    static constexpr float RightMovePosX = 207;
    static constexpr float LeftMovePosX = -300;
    static constexpr float MinChangeThreshold = 30;
    static constexpr float ElasticValue = 80;
    static constexpr float _duration = 0.25f;
    static constexpr float LeftMoveMaxPosX = LeftMovePosX - ElasticValue;
    static constexpr float RightMoveMaxPosX = RightMovePosX + ElasticValue;
    // How far a swipe must go before it counts.
    static constexpr float kSwipeThreshold = 5;

    // Builds the card ("cardSetter", with its measured "Container") under parent.
    explicit cardSetter(engine::ui::Node& parent);
    ~cardSetter() override;

    void SetData(bool is_finish);
    void OnBeginDrag(const engine::ui::PointerEvent& eventData);
    void OnDrag(const engine::ui::PointerEvent& eventData);
    void OnEndDrag(const engine::ui::PointerEvent& eventData);
    void ShowNoneBlock(bool isRightNow);
    void ShowLeftBlock();
    void HideLeftBlock();
    void ShowRightBlock();
    void HideRightBlock();
    // The blue button of the left strip.
    void OnLeftButtonClick();
    // The right strip's button: undo on a finished card, delete otherwise.
    void OnRightButtonClick();
    // Back to the first look: shown, at rest, unfinished, no swipe done yet.
    void Reset();

    engine::ui::Node& Root() const { return *_root.Get(); }
    BlockShowType BlockStatus() const { return _blockShowStatus; }

    engine::ui::Node* ContentCard = nullptr;
    engine::ui::Node* Content = nullptr;
    engine::ui::Node* Time = nullptr;
    engine::ui::Node* line = nullptr;
    engine::ui::CanvasGroup* LeftBlockCanvas = nullptr;
    engine::ui::CanvasGroup* RightBlockCanvas = nullptr;
    engine::ui::Node* RightBlock = nullptr;
    engine::ui::Node* DelIcon = nullptr;
    engine::ui::Node* RecoveryText = nullptr;
    engine::ui::CanvasGroup* TutorialCardSelf = nullptr;
    engine::ui::Color finishColor = KeltoProject::Look::FinishedOnCard.ink;
    engine::ui::Color unFinishContentColor = KeltoProject::Look::TextMain;
    engine::ui::Color unFinishTimeColor = KeltoProject::Look::AccentOnCard.ink;
    engine::ui::Color DelColor = KeltoProject::Look::DeleteStripLabel.ground;
    engine::ui::Color RecoveryColor = KeltoProject::Look::UndoStripLabel.ground;

    bool _isFinish = false;
    bool _disableLeftBlock = false;
    bool is_left_drag = false;
    engine::ui::Vec2 _startDragPos;

  private:
    void Build(engine::ui::Node& parent);
    void MoveFace(float x, void (*then)());

    engine::ui::NodeRef _root;
    BlockShowType _blockShowStatus = BlockShowType::None;
};
