#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/host/HostActivity.h"

namespace engine {

// A host's record of the app's calls and its own messages back, one JSON line each:
// {"t", "method", "args"} for a call, {"t", "message", "text"} for a message. Flushed per line,
// so a script or a test can read it while the app runs. Not open: nothing is written.
class HostLog {
  public:
    // Starts the file anew (and its folder); `host` names the host in the error logged when it
    // cannot be written.
    void Open(const std::filesystem::path& file, std::string_view host);
    bool IsOpen() const { return _out.is_open(); }

    void Call(double t, std::string_view method, const HostActivity::Args& args);
    void Message(double t, const std::string& method, const std::string& text);

  private:
    std::ofstream _out;
};

}  // namespace engine
