/*
 * Answers the app's named host calls on a Linux desktop: Call logs the call, finds the method in a
 * table and returns its handler's reply as text. Messages in the other direction go through Tell,
 * which logs and sends them. Work that belongs to the shell, such as showing the companion, asking
 * for input or quitting, is left to callbacks, each tested before use because it may be unset.
 * Only the calendar permission is kept in host.json; the companion, mute and quit flags last for
 * the run.
 */
#include "engine/host/DesktopHost.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/audio/SdlAudio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/host/HostMessages.h"
#include "engine/host/SystemOpener.h"

namespace engine {
namespace {

constexpr int kVibrateMs = 300;

// Takes the text only as a whole: "12a", an empty text, a leading space and a number beyond 64
// bits all give nothing.
std::optional<int64_t> ParseInteger(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::vector<std::string> SplitIds(const std::string& joined) {
    std::vector<std::string> ids;
    size_t from = 0;
    while (from <= joined.size()) {
        // With no further comma the end of the text closes the last id. Empty pieces are dropped:
        // "a,,b" gives "a" and "b".
        const size_t comma = std::min(joined.find(',', from), joined.size());
        if (comma > from) ids.push_back(joined.substr(from, comma - from));
        from = comma + 1;
    }
    return ids;
}

// A missing or unreadable file gives an empty text, which callers take as "not there".
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

DesktopHost::DesktopHost(std::filesystem::path dataDir, std::string sdk)
    : _dataDir(std::move(dataDir)), _sdk(std::move(sdk)), _calendar(_dataDir / "calendar.ics") {
    LoadState();
    BuildMethods();
}

// The handlers capture this, so the table is valid only while the host stays at the address it was
// built at.
void DesktopHost::BuildMethods() {
    // For calls that need no work here: they report success at once.
    const auto done = [](const Args&) { return Reply(0); };
    _methods = {
        {"InstallApk", [this](const Args& a) { return InstallApk(a); }},
        {"AddCalendarEvent", [this](const Args& a) { return AddCalendarEvent(a); }},
        {"DeleteCalendarEvents", [this](const Args& a) { return DeleteCalendarEvents(a); }},
        {"HasCalendarPermission",
         [this](const Args&) { return Reply(_calendarPermission ? 0 : 1); }},
        {"RequestCalendarPermission", [this](const Args&) { return RequestCalendarPermission(); }},
        {"RequestRecordPermission", done},
        {"GetSystemInfo", [this](const Args&) { return GetSystemInfo(); }},
        {"Vibrate",
         [this](const Args&) {
             if (OnVibrate) OnVibrate(kVibrateMs);
             return Reply(0);
         }},
        {"SsetLivePaper", [this](const Args&) { return OpenCompanion(); }},
        {"RemoveLivePaper",
         [this](const Args& a) {
             // The value is not used: true and false both remove the companion.
             BoolArg(a, 0);
             return RemoveCompanion();
         }},
        {"set_to_quit",
         [this](const Args& a) {
             // Read by ConsumeBackKey, which quits only while this is set.
             _toQuit = BoolArg(a, 0);
             return Reply(0);
         }},
        {"OpenInputPopupWindow", [this](const Args& a) { return OpenInputPopupWindow(a); }},
        // The data is "1" while she starts with the session in the background.
        {"HasBackgroundStart",
         [this](const Args&) { return Reply(0, _backgroundAutostart.Enabled() ? "1" : "0"); }},
        {"SetBackgroundStart",
         [this](const Args& a) { return Reply(_backgroundAutostart.SetEnabled(BoolArg(a, 0)) ? 0 : 1); }},
        {"HideSplash", done},
        {"Exit", [this](const Args&) { return Quit(); }},
    };
}

std::optional<std::string> DesktopHost::Call(std::string_view method, const Args& args) {
    // Logged before the lookup, so a call to an unknown method is in the log before the exception
    // leaves.
    _log.Call(Time::Seconds(), method, args);
    const auto it = _methods.find(method);
    if (it == _methods.end()) throw std::invalid_argument("no host method " + std::string(method));
    return it->second(args);
}

bool DesktopHost::HasMicrophone() {
    if (!audio::SdlAudio::Start()) return false;
    // The argument 1 asks for recording devices. SDL answers -1 when it cannot tell, which counts
    // as no microphone below.
    const int captureDevices = SDL_GetNumAudioDevices(1);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return captureDevices > 0;
}

// True means the key was used up by quitting; false leaves it to the caller.
bool DesktopHost::ConsumeBackKey() {
    if (!_toQuit) return false;
    Quit();
    return true;
}

std::string DesktopHost::AddCalendarEvent(const Args& args) {
    ExpectArgCount(args, 5);
    if (!_calendarPermission) return Reply(1, "没有日历权限");
    const auto start = ParseInteger(TextArg(args, 2));
    const auto advance = ParseInteger(TextArg(args, 3));
    // The bounds keep the advance within 32 bits even when multiplied by 60: the largest accepted
    // value, 35791394, gives 2147483640. The cast below relies on this check.
    if (!start || !advance || *advance < INT32_MIN / 60 || *advance > INT32_MAX / 60) {
        return Reply(1, "时间格式错误");
    }
    CalendarEvent event{TextArg(args, 0), TextArg(args, 1), *start, static_cast<int32_t>(*advance),
                        TextArg(args, 4)};
    try {
        // On success the reply's data is what the calendar returned for the new event.
        return Reply(0, _calendar.Add(event));
    } catch (const std::invalid_argument& e) {
        // This handler must stay ahead of the general one, which would catch the same exception. A
        // rejected event is code 1 with its own message; any other failure is logged and becomes
        // code 2.
        return Reply(1, e.what());
    } catch (const std::exception& e) {
        Log::Error(std::string("calendar: ") + e.what());
        return Reply(2, "日历写入失败");
    }
}

std::string DesktopHost::DeleteCalendarEvents(const Args& args) {
    ExpectArgCount(args, 1);
    try {
        _calendar.Delete(SplitIds(TextArg(args, 0)));
        return Reply(0);
    } catch (const std::exception& e) {
        Log::Error(std::string("calendar: ") + e.what());
        return Reply(2, "日历写入失败");
    }
}

// Granted without asking the user. The file is written only on the first grant; if that fails, the
// grant still holds for this run.
std::string DesktopHost::RequestCalendarPermission() {
    if (!_calendarPermission) {
        _calendarPermission = true;
        SaveState();
    }
    return Reply(0);
}

std::string DesktopHost::GetSystemInfo() const {
    utsname os{};
    uname(&os);
    std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // Machines without a product name report the system and architecture instead, such as "Linux
    // x86_64".
    if (model.empty()) model = std::string(os.sysname) + " " + os.machine;
    // The ordered type keeps the keys as inserted, code before data.
    nlohmann::ordered_json reply;
    reply["code"] = 0;
    reply["data"] = {{"model", model}, {"release", os.release}, {"sdk", _sdk}};
    return reply.dump();
}

std::string DesktopHost::UpdatePackageType() const {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Only a program installed under a prefix gets the empty type. A package, a build tree and an
    // unreadable link all give "deb".
    return !ec && InstalledAs(self) == Installed::Prefix ? "" : "deb";
}

DesktopHost::Installed DesktopHost::InstalledAs(const std::filesystem::path& program) {
    // Goes from the program to its sibling share folder: /usr/bin/kelto leads to /usr/share/kelto.
    // The marker is tested before the resources, so a folder with both counts as a package.
    const auto share = program.parent_path().parent_path() / "share" / "kelto";
    std::error_code ec;
    if (FirstLine(share / "installed-from") == "deb") return Installed::Package;
    if (std::filesystem::is_directory(share / "resources", ec)) return Installed::Prefix;
    return Installed::BuildTree;
}

// The app never runs a downloaded package itself: the system's installer gets it and asks the
// user; where none takes it, the folder is shown. Either way the package is there to be opened.
std::string DesktopHost::InstallApk(const Args& args) const {
    ExpectArgCount(args, 1);
    const std::filesystem::path path = TextArg(args, 0);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Reply(1, "安装包不存在：" + path.string());
    // All three outcomes are code 0; the data tells the app how far the hand-over got.
    if (SystemOpener::Open(path)) return Reply(0, "installer");
    if (SystemOpener::Open(path.parent_path())) return Reply(0, "folder");
    return Reply(0, "saved");
}

std::string DesktopHost::OpenInputPopupWindow(const Args& args) {
    ExpectArgCount(args, 2);
    const int id = IntArg(args, 0);
    const std::string& text = TextArg(args, 1);
    const char* message = id == 1 ? "updatInputMsg" : id == 2 ? "FeedBackMsg" : nullptr;
    if (!message) return Reply(1, "未知的输入框");
    if (!OnInputRequest) return Reply(1, "没有输入框");
    // The pop-up may outlive this call; it keeps the address, not the host.
    OnInputRequest(id, text, [receiver = Receiver(), message](const std::string& typed) {
        // The typed text is sent directly, without passing through Tell and its log entry.
        HostMessages::Send(receiver, message, typed);
    });
    return Reply(0);
}

// The desktop's wallpaper is 青岚 standing on it. Without X11 there is none: reported off, so
// the button keeps offering it.
std::string DesktopHost::OpenCompanion() {
    // When the companion is already open the callback is not run again, but the app still gets
    // both messages.
    if (!_companionOpen && !(OnOpenCompanion && OnOpenCompanion())) {
        Tell("OnLWPclosed");
        return Reply(1, "桌面伴侣需要 X11 桌面");
    }
    _companionOpen = true;
    Tell("OnLWPopened");
    Tell("hideHomeUI");
    return Reply(0);
}

std::string DesktopHost::RemoveCompanion() {
    if (_companionOpen) {
        // Cleared before the callback, so a CloseCompanion called from inside it does nothing
        // instead of closing twice.
        _companionOpen = false;
        if (OnCloseCompanion) OnCloseCompanion();
        Tell("showHomeUI");
    }
    // Sent even if nothing was open, so the app's button can fall back to off.
    Tell("OnLWPclosed");
    return Reply(0);
}

// Unlike RemoveCompanion, this sends nothing when the companion is not open.
void DesktopHost::CloseCompanion() {
    if (_companionOpen) RemoveCompanion();
}

// Labels show the state at the time of the call, so the menu has to be built anew each time it is
// shown. The actions point into this host and must not outlive it.
std::vector<DesktopHost::MenuLine> DesktopHost::CompanionMenu() {
    std::vector<MenuLine> lines;
    lines.push_back({"打开青岚", [this] { CloseCompanion(); }});
    lines.push_back({_companionMuted ? "取消静音" : "静音", [this] {
                         _companionMuted = !_companionMuted;
                         // Empty mutes; anything else gives back the voice switch's own say.
                         Tell("setQinglanAudio", _companionMuted ? "" : "1");
                     }});
    for (const auto* entry : {&_autostart, &_backgroundAutostart}) {
        // Captured by the action, so choosing the line does the opposite of what its label showed,
        // even if the entry has changed since.
        const bool on = entry->Enabled();
        const std::string label = entry == &_autostart ? "开机时出现" : "开机时在后台运行";
        lines.push_back({on ? label + " ✓" : label, [entry, on] { entry->SetEnabled(!on); }});
    }
    lines.push_back({"退出", [this] { Quit(); }});
    return lines;
}

void DesktopHost::Tell(const std::string& method, const std::string& text) {
    _log.Message(Time::Seconds(), method, text);
    SendToApp(method, text);
}

void DesktopHost::SetLog(const std::filesystem::path& file) {
    _log.Open(file, "desktop host");
}

std::string DesktopHost::Quit() {
    if (OnQuit) OnQuit();
    return Reply(0);
}

// A missing file leaves the defaults. A damaged one, or a value of the wrong type, is logged and
// does not stop the start.
void DesktopHost::LoadState() {
    const auto file = _dataDir / "host.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        const auto state = nlohmann::json::parse(ReadFileBytes(file));
        _calendarPermission = state.value("calendarPermission", false);
    } catch (const std::exception& e) {
        Log::Warning(std::string("host state unreadable: ") + e.what());
    }
}

void DesktopHost::SaveState() const {
    try {
        // The file is replaced as a whole, so any further setting to be kept must be added to this
        // object as well as to LoadState.
        WriteFileAtomically(_dataDir / "host.json",
                            nlohmann::json{{"calendarPermission", _calendarPermission}}.dump());
    } catch (const std::exception& e) {
        Log::Error(std::string("host state not saved: ") + e.what());
    }
}

}  // namespace engine
