#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/host/HostActivity.h"
#include "engine/host/HostLog.h"

namespace engine {

// The host for scripts and tests: every call succeeds, and each one is appended to a log
// file as one JSON line {"t": seconds, "method": name, "args": [...]}, arguments in order with
// their own JSON types. `t` is read from `clock`, by default engine time (Time::Seconds()), so
// under a virtual clock it is the app's own time since the scene began. The log is started
// afresh when the host is made: one file per run.
class FakeHost : public HostActivity {
  public:
    explicit FakeHost(std::filesystem::path logFile, std::function<double()> clock = {},
                      std::string sdk = "33");

    std::optional<std::string> Call(std::string_view method, const Args& args) override;
    bool HasMicrophone() override { return true; }

    const std::filesystem::path& LogFile() const { return _logFile; }

    // Plays a host whose wallpaper service works: SsetLivePaper answers "OnLWPopened" then
    // "hideHomeUI", RemoveLivePaper "showHomeUI" then "OnLWPclosed", each logged as a line
    // {"t", "message", "text"}. Off, the script plays the host.
    bool wallpaperService = false;

  private:
    void Tell(const std::string& message);
    std::string Answer(std::string_view method);

    std::filesystem::path _logFile;
    std::function<double()> _clock;
    std::string _sdk;
    HostLog _log;
    int _nextEventId = 1;
    bool _wallpaperOn = false;
};

}  // namespace engine
