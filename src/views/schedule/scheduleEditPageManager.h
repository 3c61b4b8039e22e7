#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "src/core/IHandleEscape.h"
#include "src/core/IHandleNotch.h"
#include "src/models/ActivityData.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Schedule {

// The schedule editor overlay. So far it keeps the item it was opened with and can only be left
// without saving; the title, the date-time wheel, repeat, reminder and saving are not here yet.
class scheduleEditPageManager : public engine::Component,
                                public IHandleEscape,
                                public IHandleNotch {
  public:
    using ActivityCallback = std::function<void(Models::ActivityPtr)>;

    // Lays the page out under `parent`; its root node is "scheduleEditPageManager".
    explicit scheduleEditPageManager(engine::ui::Node& parent);
    ~scheduleEditPageManager() override;
    static scheduleEditPageManager* GetInstance() { return _instance; }

    // `activity` may be none (a new item); needMsg: toast after a save.
    void Init(Models::ActivityPtr activity, bool needMsg);
    void Display(bool isShow, float duration);
    void HandleEscape() override { BtnBackToMain(); }
    void HandleNotch() override;
    // Leaves without saving.
    void BtnBackToMain();

    const Models::ActivityPtr& Activity() const { return _activityData; }
    bool NeedMsg() const { return _needMsg; }

    ActivityCallback OnFinish;
    ActivityCallback OnCancel;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* topNotch = nullptr;
    engine::ui::Node* EditTitle = nullptr;

  private:
    void Build(engine::ui::Node& canvas);
    static inline scheduleEditPageManager* _instance = nullptr;
    Models::ActivityPtr _activityData;
    bool _needMsg = true;
};

}  // namespace KeltoProject::UiViews::Schedule
