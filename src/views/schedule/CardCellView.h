#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "src/views/pages/global/Look.h"
#include "src/views/schedule/CardCellItem.h"

namespace engine::ui {
class CanvasGroup;
class Node;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

class CardContext;

enum class SlideLockType { Unsure = 0, Horizontal = 1, Vertical = 2 };
enum class BlockShowType { None = 0, Left = 1, Right = 2 };

// One card of the day's list. Its face slides sideways over the strips below it: right for
// the blue mark-done button (unfinished cards), left for the red delete button or, on a
// finished card, the wider strip with the yellow undo button.
class CardCellView : public engine::ui::ListCell {
  public:
    static constexpr float RightMovePosX = 207;
    static constexpr float LeftMovePosXWhenNormal = -300;
    static constexpr float LeftMovePosXWhenFin = -615;
    static constexpr float ElasticValue = 80;
    static constexpr float MinChangeThreshold = 30;
    static constexpr float _duration = 0.25f;
    static constexpr float RightMoveMaxPosX = RightMovePosX + ElasticValue;
    // Insets of the face in its row; the measuring label uses the same title width.
    static constexpr float SideInset = 40;
    static constexpr float TitleLeft = 300;
    static constexpr float TitleRight = 44;

    // Builds the card's nodes in `node`; a big card has room for two title lines.
    CardCellView(engine::ui::Node& node, bool isBig);

    void SetData(const CardCellItem& itemData);
    void ReloadText();
    void ShowNoneBlock(bool isRightNow);
    void ShowLeftBlock();
    void HideLeftBlock();
    void ShowRightBlock();
    void HideRightBlock();

    void BtnChangeStatus();
    void BtnDelete();
    void BtnClickDetail();
    void OpenMenu(engine::ui::Vec2 at);
    // The chosen card of the list wears a soft tint.
    void SetSelected(bool selected);
    bool Selected() const { return _selected; }
    void OnBeginDrag(engine::ui::PointerEvent& eventData);
    void OnDrag(engine::ui::PointerEvent& eventData);
    void OnEndDrag(engine::ui::PointerEvent& eventData);

    float LeftMovePosX() const { return _isFinish ? LeftMovePosXWhenFin : LeftMovePosXWhenNormal; }
    float LeftMoveMaxPosX() const { return LeftMovePosX() - ElasticValue; }
    engine::ui::CanvasGroup& RightBlockCanvas() const;
    BlockShowType BlockStatus() const { return _blockShowStatus; }
    SlideLockType SlideLock() const { return _slideLock; }
    float FaceX() const;
    const CardCellItem& Data() const { return _data; }

    engine::ui::Node* ContentCard = nullptr;
    engine::ui::Node* Content = nullptr;
    engine::ui::Node* Time = nullptr;
    engine::ui::Node* Repeat = nullptr;
    engine::ui::Node* line = nullptr;
    engine::ui::CanvasGroup* LeftBlockCanvas = nullptr;
    engine::ui::CanvasGroup* RightBlockWhenNormal = nullptr;
    engine::ui::CanvasGroup* RightBlockWhenFin = nullptr;
    engine::ui::Color finishColor = Look::FinishedOnCard.ink;
    engine::ui::Color unFinishContentColor = Look::TextMain;
    engine::ui::Color unFinishTimeColor = Look::LargeAccentOnCard.ink;  // a time of 46

  private:
    void Build(engine::ui::Node& node, bool isBig);
    void MoveFace(float x);
    void SetFaceX(float x);
    engine::ui::CanvasGroup& OtherRightBlock() const;

    CardCellItem _data;
    bool _isFinish = false;
    CardContext* _context = nullptr;
    bool _disableLeftBlock = false;
    engine::ui::Vec2 _startDragPos;
    SlideLockType _slideLock = SlideLockType::Unsure;
    BlockShowType _blockShowStatus = BlockShowType::None;
    bool _lockClick = false;
    bool _selected = false;
};

}  // namespace KeltoProject::UiViews::Schedule
