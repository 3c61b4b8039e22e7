/*
 * Keeps host failures away from callers by turning a missing host or a throwing call into an empty
 * result. Call and Send both go through CallRaw, while HasMicrophone asks the engine first and the
 * host second.
 */
#include "src/core/AndroidNativeCall.h"

#include <exception>

#include "engine/audio/Microphone.h"
#include "engine/base/Log.h"

namespace KeltoProject::Commons {

std::optional<std::string> AndroidNativeCall::CallRaw(std::string_view method,
                                                      const engine::HostActivity::Args& args) {
    engine::HostActivity* host = _tarActivity;
    if (!host) return std::nullopt;
    // The log entry is the only trace of a throw, since the caller gets the same nullopt as with
    // no host.
    try {
        return host->Call(method, args);
    } catch (const std::exception& e) {
        engine::Log::Warning("host call " + std::string(method) + " failed: " + e.what());
    } catch (...) {
        engine::Log::Warning("host call " + std::string(method) + " failed");
    }
    return std::nullopt;
}

void AndroidNativeCall::Send(std::string_view method, const engine::HostActivity::Args& args) {
    CallRaw(method, args);
}

bool AndroidNativeCall::HasMicrophone() {
    // A microphone the engine lists (the sound card's, or a virtual one) is there to record from.
    if (!engine::audio::Microphone::Devices().empty()) return true;
    engine::HostActivity* host = _tarActivity;
    if (!host) return false;
    // A host that throws counts as having no microphone, and nothing is logged.
    try {
        return host->HasMicrophone();
    } catch (...) {
        return false;
    }
}

}  // namespace KeltoProject::Commons
