#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/NodeRef.h"
#include "src/core/IHandleNotch.h"
#include "src/core/router/INotePage.h"
#include "src/views/pages/onboarding/NoteData.h"

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Global::EveryDayNote {

// The note of the day: a full-screen card with a short note in vertical columns, shown once a
// day at start-up and closing by itself after 3 seconds. The same card, with a close button,
// thanks the user for a sent feedback.
class Note : public engine::Component,
             public INotePage,
             public IHandleNotch,
             public engine::SingleInstance<Note> {
  public:
    static constexpr const char* _saveKey = "LastDayNoteTime";
    static constexpr float kAutoExitSeconds = 3;

    // Builds the card ("Note") under parent and reads the notes from "Json/note".
    explicit Note(engine::ui::Node& parent);
    ~Note() override;

    void Init() override;
    void HandleNotch() override;
    // Whether the daily note is due: the last one was shown on another day.
    bool NeedShow() override;
    void Display(bool isShow) override { Display(isShow, 0, true); }
    void Display(bool isShow, float duration, bool needAutoExit) override;
    void DisplayForFeedBack(bool isShow, float duration) override;
    void DisplayNormal(bool isShow, float duration);
    void StartAutoExit() override;
    // The thanks for a feedback close as with their button; the day's note goes on its own.
    bool TakeBackKey() override;
    void BtnExit();
    // Puts one note into the labels: one line in s3, two lines side by side in s1 (the right
    // column, read first) and s2.
    void LayoutNote(const NoteData& note);

    engine::ui::CanvasGroup* Canvas = nullptr;
    engine::ui::Node* s1 = nullptr;
    engine::ui::Node* s2 = nullptr;
    engine::ui::Node* s3 = nullptr;
    engine::ui::Node* Bg = nullptr;
    engine::ui::Node* CloseBtn = nullptr;
    engine::ui::Node* NoteTip = nullptr;
    engine::ui::Node* FeedBackTip = nullptr;
    bool isForNote = true;
    bool is_auto = false;

    engine::ui::Vec2 _centerLayoutS1Pos{160, 418};
    float _textGap = 115;
    float _lineHeightGap = 156;
    std::vector<NoteData> _noteList;

  private:
    void Build(engine::ui::Node& parent);
    void ShowDate();
    // Centres the columns on the card and signs the end of the last one.
    void Compose(const engine::ui::Node& last, float blockHeight);
    void Finish();
    engine::Routine AutoExit();
    static void StoreShownAt(int64_t timeStamp);

    engine::ui::NodeRef _root;
    engine::ui::Node* _date = nullptr;
    engine::ui::Node* _lines = nullptr;
    engine::ui::Node* _seal = nullptr;
    engine::RoutineHandle _autoExitFunc;
    bool _showing = false;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace KeltoProject::UiViews::Global::EveryDayNote
