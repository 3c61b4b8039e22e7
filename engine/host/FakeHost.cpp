/*
 * Answers the app's host calls with canned replies and no real device behind them. Call logs the
 * call before Answer picks the reply, so messages that the call provokes come after it in the log.
 * Tell logs a message and queues it, which means the app receives it at a later pump and not
 * inside the call.
 */
#include "engine/host/FakeHost.h"

#include <nlohmann/json.hpp>

#include "engine/base/Time.h"

namespace engine {

FakeHost::FakeHost(std::filesystem::path logFile, std::function<double()> clock, std::string sdk)
    : _logFile(std::move(logFile)),
      _clock(clock ? std::move(clock) : [] { return Time::Seconds(); }),
      _sdk(std::move(sdk)) {
    _log.Open(_logFile, "fake host");
}

std::optional<std::string> FakeHost::Call(std::string_view method, const Args& args) {
    _log.Call(_clock(), method, args);
    return Answer(method);
}

void FakeHost::Tell(const std::string& message) {
    _log.Message(_clock(), message, "");
    SendToApp(message, "");
}

std::string FakeHost::Answer(std::string_view method) {
    // This branch and the next do not return; both end in the plain success reply at the bottom.
    if (wallpaperService && method == "SsetLivePaper") {
        _wallpaperOn = true;
        Tell("OnLWPopened");
        Tell("hideHomeUI");
    }
    if (wallpaperService && method == "RemoveLivePaper") {
        // A second removal in a row sends only "OnLWPclosed".
        if (_wallpaperOn) Tell("showHomeUI");
        _wallpaperOn = false;
        Tell("OnLWPclosed");
    }
    if (method == "AddCalendarEvent") return Reply(0, std::to_string(_nextEventId++));
    if (method == "GetSystemInfo") {
        // Built by hand because `data` is an object here, while Reply can only carry a string.
        nlohmann::ordered_json reply;
        reply["code"] = 0;
        reply["data"] = {{"model", "Kelto Fake Host"}, {"release", "13"}, {"sdk", _sdk}};
        return reply.dump();
    }
    return Reply(0);
}

}  // namespace engine
