#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The engine's own diagnostic output (to standard error). The app switches it off at start-up.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    // A broken file the user has to mend: an error line that reaches standard error even while
    // the log is switched off, since without it she just vanishes with nothing said.
    static void Fault(std::string_view message);

    static void SetEnabled(bool enabled) { _enabled = enabled; }
    static bool IsEnabled() { return _enabled; }
    // Where lines go instead of standard error (tests); an empty sink restores it.
    static void SetSink(std::function<void(Level, std::string_view)> sink);

private:
    static void Write(Level level, std::string_view message);
    static void Print(Level level, std::string_view message);
    static inline bool _enabled = true;
};

}  // namespace engine
