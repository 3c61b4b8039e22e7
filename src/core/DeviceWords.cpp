/*
 * Chooses user-facing texts by the kind of device the current host reports. Pick covers the texts
 * that differ only in fixed wording; WelcomeBody and Document also work in the data folder, which
 * DataFolderText shortens for reading. Nothing is cached, so each call asks the host again.
 */
#include "src/core/DeviceWords.h"

#include <cstdlib>

#include "engine/base/DataDirectory.h"
#include "engine/base/Resources.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/NativeWrapper.h"

namespace KeltoProject::Commons {
namespace {

std::string Pick(const char* phone, const char* computer) {
    return DeviceWords::OnComputer() ? computer : phone;
}

void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // expanded again. The key must not be empty, or the loop would never end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

bool DeviceWords::OnComputer() {
    const engine::HostActivity* host = AndroidNativeCall::TarActivity();
    // With no host installed the answer is false, so the phone wording is the fallback.
    return host && host->Device() == engine::HostDevice::Computer;
}

std::string DeviceWords::MicMissingToast() {
    return Pick("请开启录音权限", "没有找到可用的麦克风");
}

std::string DeviceWords::MicTipsTitle() {
    return Pick("需要麦克风权限", "关于麦克风");
}

std::string DeviceWords::MicTipsBody() {
    return Pick("用语音添加日程时，青岚需要用麦克风听你说话。录音只发送到服务器识别日程的标题和时间，"
                "识别完成后不会保留。\n\n接下来请在系统弹窗中允许“录音”权限～",
                "用语音添加日程时，青岚会用电脑的麦克风听你说话。录音只发送到服务器识别，识别完成后"
                "不会保留。\n\n没有麦克风时，请接上或在声音设置里打开～");
}

std::string DeviceWords::MicTipsLink() {
    return Pick("录音权限说明", "麦克风说明");
}

std::string DeviceWords::WelcomeBody() {
    if (!OnComputer()) {
        return "青岚会陪你记下每一个日程，按时提醒你。为此，日程会加密保存在你的手机上，并写入系统"
               "日历；当你用语音添加日程时，录音会发送到服务器识别。开始使用前，请阅读并同意以下"
               "协议：";
    }
    return "青岚会陪你记下每一个日程，按时提醒你。日程加密保存在这台电脑的 " + DataFolderText() +
           " 里，也会写进那里的日历文件；用语音添加日程时，录音会发送到服务器识别。开始使用前，"
           "请阅读并同意以下协议：";
}

std::string DeviceWords::GuideCalendar() {
    return Pick("日程会按时提醒你，\n也会写进手机的系统日历", "日程会按时提醒你，\n也会写进电脑上的日历文件");
}

std::string DeviceWords::TutorialWallpaper() {
    return Pick("把青岚设为手机的动态壁纸，回到桌面也能见到她～",
                "让青岚站到电脑桌面上，用别的软件时也能见到她～");
}

std::string DeviceWords::Document(std::string_view name) {
    if (!OnComputer()) return engine::Resources::LoadText(name).value_or("");
    // "Text/privacy" is looked up as "Text/privacy_desktop" first, then under its plain name, and
    // ends as empty text if neither loads. Placeholders are filled in only on this computer path.
    const std::string own = std::string(name) + "_desktop";
    std::string text = engine::Resources::LoadText(own).value_or(
        engine::Resources::LoadText(name).value_or(""));
    ReplaceAll(text, "{data_dir}", DataFolderText());
    ReplaceAll(text, "{package}", NativeWrapper::PackageFileName());
    return text;
}

std::string DeviceWords::DataFolderText() {
    const std::string folder = engine::DataDirectory::Path().string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return folder;
    // Trailing slashes go, so a HOME of "/home/u/" still matches "/home/u/data" and gives
    // "~/data". A bare "/" is kept.
    std::string prefix = home;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (folder == prefix) return "~";
    // The added slash keeps a sibling such as "/home/u2/data" from passing as part of "/home/u".
    if (folder.rfind(prefix + "/", 0) == 0) return "~" + folder.substr(prefix.size());
    return folder;
}

}  // namespace KeltoProject::Commons
