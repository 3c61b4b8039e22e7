/*
 * Wraps store changes so that a failed save becomes a logged error, a toast and a false result.
 * AskAndDelete runs DeleteAndTell after a yes, and that passes its write through SavedOrTold.
 */
#include "src/views/schedule/ScheduleSave.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "src/core/NativeWrapper.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/ScheduleWriter.h"
#include "src/views/pages/global/ConfirmDialog.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject::UiViews::Schedule {

bool SavedOrTold(const std::function<void()>& save) {
    try {
        save();
        // Reached only when the save did not throw.
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("日程保存失败:") + e.what());
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("日程保存失败", 3);
        return false;
    }
}

bool DeleteAndTell(const Models::ActivityPtr& activity) {
    auto* store = Controllers::KeltoFileSystem::GetInstance();
    // A missing store or item returns false without a toast.
    if (!store || !activity) return false;
    Controllers::ScheduleWriter writer(*store);
    const bool saved = SavedOrTold([&] { writer.Delete(activity); });
    // The widget is refreshed even after a failed save.
    Commons::NativeWrapper::RefreshWidgetData();
    if (saved) {
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("删除成功", 3);
    }
    return saved;
}

void AskAndDelete(const Models::ActivityPtr& activity, std::function<void()> deleted) {
    auto* dialog = ConfirmDialog::GetInstance();
    if (!dialog || !activity) return;
    // The dialog's callback holds its own pointer, keeping the item alive until the user answers.
    dialog->Ask("删除这条日程？", "删除", [activity, deleted = std::move(deleted)] {
        if (DeleteAndTell(activity) && deleted) deleted();
    });
}

}  // namespace KeltoProject::UiViews::Schedule
