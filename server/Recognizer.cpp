/*
 * Gets a transcript by running a command on a temporary WAV file. Transcribe writes the file; Run
 * starts the command with its standard output on a pipe, reads until the end or the deadline, then
 * reaps the process. Failures come back as a Result with no transcript and a problem text. Each
 * call has its own file, pipe and child, and only reads the members.
 */
#include "server/Recognizer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace KeltoProject::DevServer {
namespace {

using Clock = std::chrono::steady_clock;

// What a transcript ends with: the line break of a command line tool, spaces.
std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    // A text of blanks alone gives an empty string, which still counts as a transcript.
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// Removes the recording when the transcription is over, whichever way it ended.
struct TempWav {
    std::string path;
    ~TempWav() {
        if (!path.empty()) unlink(path.c_str());
    }
};

}  // namespace

Recognizer::Recognizer(std::vector<std::string> command, int seconds)
    : _command(std::move(command)), _seconds(seconds) {}

Recognizer::Result Recognizer::Transcribe(std::string_view wav) const {
    const auto folder = std::filesystem::temp_directory_path();
    std::string pattern = (folder / "kelto-voice-XXXXXX.wav").string();
    // The 4 is the length of ".wav", which follows the six X's that mkstemps replaces in place;
    // pattern then holds the real name.
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) return {std::nullopt, "cannot write the recording to " + folder.string()};
    TempWav file{pattern};
    const bool written = write(fd, wav.data(), wav.size()) == static_cast<ssize_t>(wav.size());
    close(fd);
    if (!written) return {std::nullopt, "cannot write the recording to " + pattern};
    return Run(pattern);
}

Recognizer::Result Recognizer::Run(const std::string& wavPath) const {
    int out[2];
    // Close-on-exec keeps this pipe out of recognisers started by other threads meanwhile; a copy
    // of its write end there would hold back the end of file. The dup2 copy on standard output
    // does not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0) return {std::nullopt, "no pipe for the recogniser"};
    std::vector<std::string> words = _command;
    words.push_back(wavPath);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Otherwise the parent itself would hold a write end, and read would never see the end of the
    // output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {std::nullopt, "cannot start " + _command[0]};
    }
    std::string text;
    bool late = false;
    const auto deadline = Clock::now() + std::chrono::seconds(_seconds);
    for (;;) {
        // One deadline covers the whole output: with a limit of 10 s, data read at 4 s leaves 6000
        // ms for the next poll, so a slow trickle does not extend it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                Clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) {
            late = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (late) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (late) return {std::nullopt, _command[0] + " took more than " + std::to_string(_seconds) + " s"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The raw wait status is shown: on Linux an exit code of 1 reads as 256.
        return {std::nullopt, _command[0] + " failed (status " + std::to_string(status) + ")"};
    }
    return {Trimmed(std::move(text)), ""};
}

}  // namespace KeltoProject::DevServer
