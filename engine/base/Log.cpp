/*
 * Sends diagnostic lines to the installed sink, or to standard error when there is none, and drops
 * them while logging is off, except for faults.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {

std::function<void(Log::Level, std::string_view)>& Sink() {
    static std::function<void(Log::Level, std::string_view)> sink;
    return sink;
}

}  // namespace

void Log::SetSink(std::function<void(Level, std::string_view)> sink) { Sink() = std::move(sink); }

void Log::Fault(std::string_view message) {
    if (_enabled) {
        Error(message);
        return;
    }
    // Skips Write, which would drop the line; the sink is therefore bypassed too while logging is
    // off.
    Print(Level::Error, message);
}

void Log::Write(Level level, std::string_view message) {
    if (!_enabled) return;
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    Print(level, message);
}

void Log::Print(Level level, std::string_view message) {
    // Indexed by Level, so the order must match the enum.
    static constexpr const char* names[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[engine %s] %.*s\n", names[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

}  // namespace engine
