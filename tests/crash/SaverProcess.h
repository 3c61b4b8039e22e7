#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace KeltoProject::Crash {

// The saver program as a child process, its standard output on a pipe.
class SaverProcess {
  public:
    explicit SaverProcess(const std::filesystem::path& dataDir,
                          const std::vector<std::string>& extra = {});
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;
    ~SaverProcess();

    // SIGKILL, reap, and what it printed before it died.
    std::string Kill();
    // Waits for a run that ends by itself; its exit status (-1 when killed by a signal).
    int Wait();

    // Runs it to its end; the exit status.
    static int Run(const std::filesystem::path& dataDir, const std::vector<std::string>& extra) {
        return SaverProcess(dataDir, extra).Wait();
    }

  private:
    std::string Drain();

    pid_t _pid = -1;
    int _out = -1;
};

}  // namespace KeltoProject::Crash
