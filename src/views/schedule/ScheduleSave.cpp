/*
 * Runs a save and turns a thrown std::exception into a log entry, a toast and a false result, so
 * the caller only has to check the return value.
 */
#include "src/views/schedule/ScheduleSave.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "src/views/pages/global/MessageView.h"

namespace KeltoProject::UiViews::Schedule {

bool SavedOrTold(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("日程保存失败:") + e.what());
        if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("日程保存失败", 3);
        return false;
    }
}

}  // namespace KeltoProject::UiViews::Schedule
