#include "engine/host/FakeHost.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {

FakeHost::FakeHost(std::filesystem::path logFile, std::function<double()> clock, std::string sdk)
    : _logFile(std::move(logFile)),
      _clock(clock ? std::move(clock) : [] { return Time::Seconds(); }),
      _sdk(std::move(sdk)) {
    std::error_code ec;
    if (_logFile.has_parent_path()) std::filesystem::create_directories(_logFile.parent_path(), ec);
    _log.open(_logFile, std::ios::out | std::ios::trunc);
    if (!_log) Log::Error("fake host: cannot write " + _logFile.string());
}

std::optional<std::string> FakeHost::Call(std::string_view method, const Args& args) {
    Append(method, args);
    return Answer(method);
}

void FakeHost::Append(std::string_view method, const Args& args) {
    nlohmann::ordered_json line;
    line["t"] = _clock();
    line["method"] = std::string(method);
    line["args"] = nlohmann::ordered_json::array();
    for (const auto& arg : args) {
        std::visit([&](const auto& value) { line["args"].push_back(value); }, arg);
    }
    // Flushed per line, so a script can read the log while the app runs.
    _log << line.dump() << '\n' << std::flush;
}

void FakeHost::Tell(const std::string& message) {
    nlohmann::ordered_json line;
    line["t"] = _clock();
    line["message"] = message;
    line["text"] = "";
    _log << line.dump() << '\n' << std::flush;
    SendToApp(message, "");
}

std::string FakeHost::Answer(std::string_view method) {
    if (wallpaperService && method == "SsetLivePaper") {
        _wallpaperOn = true;
        Tell("OnLWPopened");
        Tell("hideHomeUI");
    }
    if (wallpaperService && method == "RemoveLivePaper") {
        if (_wallpaperOn) Tell("showHomeUI");
        _wallpaperOn = false;
        Tell("OnLWPclosed");
    }
    if (method == "AddCalendarEvent") return Reply(0, std::to_string(_nextEventId++));
    if (method == "GetSystemInfo") {
        nlohmann::ordered_json reply;
        reply["code"] = 0;
        reply["data"] = {{"model", "Kelto Fake Host"}, {"release", "13"}, {"sdk", _sdk}};
        return reply.dump();
    }
    return Reply(0);
}

}  // namespace engine
