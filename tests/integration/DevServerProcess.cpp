/*
 * Forks and executes the dev server with its stdout on a pipe, then takes the port from the first
 * line it prints there. The constructor launches, waits and parses; Stop ends and reaps the child
 * and serves both the destructor and the constructor's own failure path. They share _pid, which is
 * positive while a child is owned and -1 once it is reaped, so a repeated Stop only returns -1.
 */
#include "tests/integration/DevServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace KeltoProject::NetTesting {

DevServerProcess::DevServerProcess(const std::filesystem::path& settings,
                                   const std::filesystem::path& db,
                                   const std::optional<std::filesystem::path>& config,
                                   const std::filesystem::path& logFile) {
    std::vector<std::string> args = {KELTO_DEVSERVER,   "--port", "0",        "--settings",
                                     settings.string(), "--db",   db.string()};
    if (config) {
        args.push_back("--config");
        args.push_back(config->string());
    }
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Each start truncates the log. If it can't be opened, stderr stays the parent's.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, STDERR_FILENO);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held the write end open, read could not report end of file after the
    // child's death.
    close(out[1]);

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    const std::string prefix = "listening on http://127.0.0.1:";
    // The destructor doesn't run for a constructor that throws, so the child has to be stopped
    // here.
    if (!line.starts_with(prefix)) {
        Stop();
        throw std::runtime_error("kelto-devserver did not start: \"" + line + "\"");
    }
    _port = std::stoi(line.substr(prefix.size()));
}

DevServerProcess::~DevServerProcess() {
    Stop();
}

int DevServerProcess::Stop() {
    if (_pid <= 0) return -1;
    kill(_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    int result = -1;
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            _pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) result = WEXITSTATUS(status);
    _pid = -1;
    return result;
}

}  // namespace KeltoProject::NetTesting
