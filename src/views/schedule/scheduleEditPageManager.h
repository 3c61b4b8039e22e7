#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/base/DateTime.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/IScheduleEditor.h"
#include "src/models/ActivityData.h"
#include "src/views/pages/global/Look.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class CanvasGroup;
class Icon;
class Image;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::Controllers {
class KeltoFileSystem;
}

namespace KeltoProject::UiViews::Schedule {

class FancyDatePickerController;
class QuickAddChip;
class RemindCtrl;
class RepeatInitor;
class RowFocus;

// The schedule editor: one full-screen page that creates an item or changes a stored one. The
// title comes from the host's text pop-up, the deadline from two chips or the date-time wheel,
// repeat and reminder from their pop-ups. Finishing checks the input, writes the store, mirrors
// the item into the host calendar and hands it to whoever opened the page.
class scheduleEditPageManager : public engine::Component,
                                public IScheduleEditor,
                                public IHandleNotch,
                                public engine::SingleInstance<scheduleEditPageManager> {
  public:
    enum class EditSubState { Main = 0, Timeset = 1, Repeatset = 2, Remind = 3 };
    // A picture of the header, as drawn for the screen, with the drawing's own proportions.
    struct Sprite {
        std::shared_ptr<const engine::Texture> texture;
        float width = 1080;
        float height = 720;
    };

    // Lays the page out under `parent`; its root node is "scheduleEditPageManager".
    explicit scheduleEditPageManager(engine::ui::Node& parent);
    // Out of line: the members own types this header only names.
    ~scheduleEditPageManager() override;
    void Start() override;
    // The keyboard: Tab and Shift+Tab walk the rows, Enter opens the chosen one. Late, so that
    // a pop-up over the page has taken its keys first.
    void LateUpdate() override;

    void Init(Models::ActivityPtr activity, bool needMsg) override;
    void Display(bool isShow, float duration) override;
    void HandleEscape() override;
    void HandleNotch() override;
    // The text typed in the host's pop-up. A sentence that names a time ("明天下午三点开会")
    // fills the deadline, repeat and reminder as well and keeps only the rest as the title;
    // the chip under the title says so and takes it back.
    void SetTitle(const std::string& Msg);
    void SetTitleA(const std::string& Msg);

    // The next half hour from now: 10:05 and 10:29 give 10:30, 10:30 gives 11:00.
    static engine::DateTime DefaultDeadline();

    engine::DateTime SelectTargetDate() const { return _targetDate; }
    void SelectTargetDate(const engine::DateTime& value);
    Models::RepeatStatus SelectRepeateStatus() const { return _repeatStatus; }
    void SelectRepeateStatus(Models::RepeatStatus value);
    int SelectPreRemindMinute() const { return _preRemindMinute; }
    void SelectPreRemindMinute(int value);

    // Handlers of the page's controls.
    void BtEnterTitleInput();
    // The quick-add chip: the typed words back as the title, the choices as they were before.
    void BtnUndoQuickAdd();
    void BtnMic();
    void BtnToday();
    void BtnTomorrow();
    void BtnEnterTimeSet();
    void BtnEnterRepeate();
    void BtnEnterRemind();
    void BtMask();
    void TimeBackToMain();
    void RepeatBackToMain();
    void RemindBackToMain();
    // Leaves without saving.
    void BtnBackToMain();
    void backToLastMainPage() { BtnBackToMain(); }
    void BtnFinish();
    // A stored item only: asks, then deletes it and leaves the editor.
    void BtnDeleteItem();
    // The swipe-back gesture on the page.
    void OnPointerDown(engine::ui::Vec2 position);
    void StartDrag();
    void EndDrag(engine::ui::Vec2 position);

    const Models::ActivityPtr& Activity() const { return _activityData; }
    bool NeedMsg() const { return _needMessage; }
    EditSubState CurrentState() const { return _currentState; }
    bool IsTitleMsgActive() const { return is_titleMsgActive; }
    float BasicHight() const { return basichight; }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* topNotch = nullptr;
    engine::ui::Node* EditTitle = nullptr;
    engine::ui::Node* backGround = nullptr;
    engine::ui::Node* AndroidTxt = nullptr;
    engine::ui::Text* TitleInput = nullptr;
    engine::ui::CanvasGroup* audioInputButton = nullptr;
    engine::ui::Text* TimeText = nullptr;
    engine::ui::Text* TimeText_Date = nullptr;
    engine::ui::Text* TimeText_Time = nullptr;
    engine::ui::Text* Today = nullptr;
    engine::ui::Text* Tomorrow = nullptr;
    engine::ui::Image* TodayImg = nullptr;
    engine::ui::Image* TomorrowImg = nullptr;
    engine::ui::Image* TimeTextNewBgImg = nullptr;
    engine::ui::Icon* TimeTextNewIconImg = nullptr;
    engine::ui::Text* RepeatText = nullptr;
    engine::ui::Text* RemindText = nullptr;
    engine::ui::CanvasGroup* Mask = nullptr;
    engine::ui::Node* popupTimeSet = nullptr;
    engine::ui::Node* popupRepeat = nullptr;
    engine::ui::Node* popupRemind = nullptr;
    engine::ui::Node* inputR = nullptr;
    engine::ui::Node* timeR = nullptr;
    engine::ui::Node* repeatR = nullptr;
    engine::ui::Node* remindR = nullptr;
    engine::ui::Node* DeleteItemR = nullptr;
    std::unique_ptr<FancyDatePickerController> TimePicker;
    std::unique_ptr<Schedule::RepeatInitor> RepeatInitor;
    std::unique_ptr<Schedule::RemindCtrl> RemindCtrl;
    std::unique_ptr<QuickAddChip> QuickAdd;

    Sprite morning, noon, night;
    engine::ui::Color TextColorChosed = Look::PrimaryButton.ink;
    engine::ui::Color TextColorNoChosed = Look::TextMain;
    engine::ui::Color BtnColorChosed = Look::PrimaryButton.ground;
    engine::ui::Color BtnColorNoChosed = Look::ChipOff;

  private:
    // What a quick add replaced, for its undo.
    struct QuickAddUndo {
        std::string words;
        engine::DateTime targetDate;
        Models::RepeatStatus repeat = Models::RepeatStatus::NoRepeat;
        int remind = 0;
    };

    void Build(engine::ui::Node& canvas);
    void BuildRows(engine::ui::Node& panel);
    engine::ui::Node& BuildPopup(const std::string& name, const std::string& heading,
                                 const std::string& closeName, float height,
                                 std::function<void()> close);
    void SetTimeLabels(const engine::DateTime& t);
    void SetHeader(const engine::DateTime& t);
    void SetRepeatLabel(Models::RepeatStatus status);
    void SetPreRemindLabel(int minutes);
    void HighlightChips();
    void LayoutRows(bool tall);
    void OpenPopup(EditSubState state, engine::ui::Node& popup);
    void ClosePopup();
    void SetDeadline(const engine::DateTime& t);
    // Deadline, repeat and reminder with their labels and pop-ups.
    void FillChoices(const engine::DateTime& due, Models::RepeatStatus repeat, int remind);
    void DropQuickAdd();
    engine::Routine Creation(Controllers::KeltoFileSystem& store, std::string title);
    engine::Routine Modification(Controllers::KeltoFileSystem& store, std::string title);
    Sprite LoadSprite(const std::string& name) const;

    Models::ActivityPtr _activityData;
    bool _needMessage = true;
    engine::DateTime _targetDate = engine::DateTime::Now();
    Models::RepeatStatus _repeatStatus = Models::RepeatStatus::NoRepeat;
    int _preRemindMinute = 0;
    bool is_titleMsgActive = false;
    float basichight = 0;
    engine::ui::Vec2 _pointerVect{0, 0};
    engine::ui::Vec2 _lastDragVect{0, 0};
    EditSubState _currentState = EditSubState::Main;
    std::unique_ptr<RowFocus> _rowFocus;
    engine::RoutineHandle _saveFunc;
    std::optional<QuickAddUndo> _quickAddUndo;
};

}  // namespace KeltoProject::UiViews::Schedule
