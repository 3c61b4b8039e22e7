#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/host/HostActivity.h"
#include "src/core/AndroidRet.h"

namespace KeltoProject::Commons {

// Calls into the host activity by method name. The running host is looked up afresh on every
// call; no host, a call that throws, or a reply that is not an envelope all count as no reply,
// and nothing is thrown to the caller.
class AndroidNativeCall {
  public:
    // The app installs its host at start-up; nullptr leaves the app without one. Observed,
    // not owned: the host must outlive the app's use of it.
    static void SetTarActivity(engine::HostActivity* host) { _tarActivity = host; }
    static engine::HostActivity* TarActivity() { return _tarActivity; }

    template <class T>
    static std::optional<AndroidRet<T>> Call(std::string_view method,
                                             const engine::HostActivity::Args& args = {});
    // For operations whose reply nobody reads.
    static void Send(std::string_view method, const engine::HostActivity::Args& args = {});
    // Whether there is a microphone to record from (not a host call on the phone).
    static bool HasMicrophone();

  private:
    static std::optional<std::string> CallRaw(std::string_view method,
                                              const engine::HostActivity::Args& args);

    static inline engine::HostActivity* _tarActivity = nullptr;
};

template <class T>
std::optional<AndroidRet<T>> AndroidNativeCall::Call(std::string_view method,
                                                     const engine::HostActivity::Args& args) {
    const auto reply = CallRaw(method, args);
    if (!reply) return std::nullopt;
    return AndroidRet<T>::Parse(*reply);
}

}  // namespace KeltoProject::Commons
