/*
 * Starts xdg-open on the target and checks on it every 20 ms, so the caller is held until it ends
 * or patience runs out. A child that lives longer passes to a detached thread that reaps it.
 */
#include "engine/host/SystemOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace engine {
namespace {

// The opener's own output is not the app's: it goes nowhere.
bool Spawn(const std::filesystem::path& target, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = "xdg-open";
    std::string argument = target.string();
    // The path travels as one argument with no shell between, so spaces and quotes in it need no
    // escaping.
    char* argv[] = {program.data(), argument.data(), nullptr};
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

}  // namespace

bool SystemOpener::Open(const std::filesystem::path& target, double patienceSeconds) {
    pid_t pid = 0;
    if (!Spawn(target, pid)) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
    // With zero patience the loop is skipped, and an opener that merely started counts as having
    // taken the target.
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still open: reaped whenever the user is done with it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
