#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace KeltoProject::DevServer {

// A config file the server cannot use; the message says which key and why.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the dev server answers with. Without a config file every field keeps its default: the
// build's own version as current, a fine day, no scripted voice replies.
struct ServerConfig {
    // The latest version record (UpdateInfo members). "package" names a file under
    // <staticDir>/packages/ whose md5 and size fill the record.
    nlohmann::json version;
    // The package file named by the version record, if any.
    std::optional<std::filesystem::path> packageFile;
    nlohmann::json weather;
    // Answers of /AI/VoiceSchedule in turn: a SpeechReqItem object, or a whole envelope
    // {"code": N, "data": ...} for a scripted failure. A reply's "time" may be written against
    // the moment it is answered ("+1d 15:00", see ReplyTime); it is resolved then. "delay"
    // (seconds, at most 10) holds the answer back, as a slow recogniser would.
    std::vector<nlohmann::json> voiceReplies;
    // The speech recogniser voice requests go to when there are no scripted replies: a command
    // and its first arguments (the WAV file's path is added last; the transcript is its
    // standard output), and the seconds it may take. Empty: voice requests are answered with
    // "语音服务不可用".
    std::vector<std::string> recognizerCommand;
    uint32_t recognizerSeconds = 10;
    // Where each voice request is recorded, one JSON object a line (its text fields, the WAV's
    // size and format, the answer's code); relative paths are taken from the config's folder.
    std::optional<std::filesystem::path> voiceLog;
    // Root of /images/ and /packages/; relative paths are taken from the config file's folder.
    std::optional<std::filesystem::path> staticDir;
    // Packages trickle out at this rate instead of at once (a slow line, to watch the progress).
    std::optional<size_t> packageBytesPerSecond;
    size_t maxBodyBytes = 2 * 1024 * 1024;
    // Connections one client address may hold at once; past it a connection is closed unread.
    size_t maxConnectionsPerAddress = 16;
    // Seconds a client has to send one whole request, headers and body, however it paces them.
    uint32_t requestSeconds = 10;
    // Test-only routes under /Test/ (echo, stall, odd replies).
    bool testRoutes = false;
    // What /AI/GetTs reports instead of the clock (tests of a broken time service).
    std::optional<uint32_t> fixedServerTime;

    static ServerConfig Defaults();
    // Throws ConfigError.
    static ServerConfig Load(const std::filesystem::path& file);
};

}  // namespace KeltoProject::DevServer
