/*
 * Starts the saver program with fork and execv, its standard output going into a pipe, and hands
 * back either what it printed or how it ended. Kill and Wait both reap the child and set _pid to
 * -1, so a later call, or the destructor, has no child left to deal with.
 */
#include "tests/crash/SaverProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace KeltoProject::Crash {

SaverProcess::SaverProcess(const std::filesystem::path& dataDir,
                           const std::vector<std::string>& extra) {
    int fds[2];
    // Both ends close at execv while the dup2 copy on standard output stays open, so the child's
    // exit ends the stream.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args{KELTO_CRASH_SAVER, dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    _out = fds[0];
}

SaverProcess::~SaverProcess() {
    if (_pid > 0) Kill();
    if (_out >= 0) ::close(_out);
}

std::string SaverProcess::Drain() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(_out, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

std::string SaverProcess::Kill() {
    if (_pid <= 0) return {};
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    // The pipe's write end died with the child: reading ends at what it had printed.
    return Drain();
}

int SaverProcess::Wait() {
    if (_pid <= 0) return -1;
    // Emptied before waitpid: a child blocked on a full pipe would not exit.
    Drain();
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace KeltoProject::Crash
