#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoProject::Commons {

// The client's half of the running app's local socket (<data-dir>/deeplink.sock): a second
// `kelto` hands over a link or asks for the window, `kelto-data` hands over a change to the
// store. A line goes in; a request starting with '@' gets an answer before the app closes.
class AppSocket {
  public:
    static constexpr const char* kShow = "@show";        // bring the window up
    static constexpr const char* kDataPrefix = "@data ";  // a kelto-data command, as JSON

    static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    // A connected socket (close it), or -1 when no app listens there.
    static int Connect(const std::filesystem::path& path);
    // Sends `request` and a newline, then waits up to `seconds` for the whole answer. Nothing
    // when no app listens; an empty answer when it closed without one.
    static std::optional<std::string> Ask(const std::filesystem::path& path, const std::string& request,
                                          double seconds = 60);
    // False when the peer went away first.
    static bool SendAll(int fd, std::string_view text);
};

}  // namespace KeltoProject::Commons
