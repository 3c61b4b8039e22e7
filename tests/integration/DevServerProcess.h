#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace KeltoProject::NetTesting {

// kelto-devserver as a child process on an ephemeral loopback port. The constructor returns
// once the server has printed its "listening on" line; the destructor stops it (SIGTERM, then
// SIGKILL if it lingers) and reaps it.
class DevServerProcess {
  public:
    DevServerProcess(const std::filesystem::path& settings, const std::filesystem::path& db,
                     const std::optional<std::filesystem::path>& config,
                     const std::filesystem::path& logFile);
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
    ~DevServerProcess();

    // Sends SIGTERM and reaps the child: its exit status, or -1 when it had to be killed.
    int Stop();

    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    pid_t _pid = -1;
    int _port = 0;
};

}  // namespace KeltoProject::NetTesting
