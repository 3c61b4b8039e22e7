#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/FeedbackStore.h"
#include "server/RequestGuard.h"
#include "server/ServerConfig.h"
#include "src/core/Settings.h"

namespace httplib {
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace KeltoProject::DevServer {

class GuardedServer;
class Recognizer;

// The development server: the app's HTTP protocol on 127.0.0.1, every signed call verified.
class DevServer {
  public:
    // Opens the feedback database; throws std::runtime_error.
    DevServer(const Settings& settings, ServerConfig config, const std::filesystem::path& db);
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;
    ~DevServer();

    // Binds 127.0.0.1:port (0 = any free port) and listens; returns the port. Throws when it
    // cannot bind.
    int Bind(int port);
    // Serves until Stop.
    void Run();
    // Safe from another thread.
    void Stop();

    // One line a request (method, path, envelope code; never a field). Default: standard error.
    std::function<void(std::string_view)> LogLine;

    // The voice requests received so far, as the voice log records them (see ServerConfig).
    std::vector<nlohmann::json> VoiceRequests() const;

  private:
    struct Call;
    struct Reply;
    using Endpoint = std::function<Reply(const Call&)>;

    void Routes();
    // prefix/<name> from the same folder under staticDir; trickled out at bytesPerSecond if set.
    void ServeFolder(const std::string& prefix, std::optional<size_t> bytesPerSecond);
    void Trickle(httplib::Response& res, std::shared_ptr<const std::string> bytes,
                 const std::string& type, size_t bytesPerSecond);
    void AddGet(const std::string& path, bool isSigned, Endpoint endpoint);
    void AddPost(const std::string& path, bool isSigned, Endpoint endpoint);
    Reply ReadBody(const httplib::Request& req, const httplib::ContentReader& reader,
                   Call& call) const;
    void RefuseBadFraming();
    Reply Serve(const Call& call, bool isSigned, const Endpoint& endpoint);
    void Log(const std::string& line);

    Reply ServerTime(const Call& call);
    Reply VersionInfo(const Call& call);
    Reply Feedback(const Call& call);
    Reply Weather(const Call& call);
    Reply VoiceSchedule(const Call& call);
    Reply VoiceReply(const Call& call);
    Reply RecognizedReply(const Call& call, const std::string& wav);
    void RecordVoice(const Call& call, const Reply& reply);
    Reply Echo(const Call& call);
    Reply Stall(const Call& call);

    ServerConfig _config;
    FeedbackStore _store;
    RequestGuard _guard;
    std::unique_ptr<GuardedServer> _http;
    std::unique_ptr<Recognizer> _recognizer;
    int _port = 0;
    std::set<std::string> _postPaths;  // the routes that read a body, within maxBodyBytes
    mutable std::mutex _voiceLock;
    size_t _nextVoiceReply = 0;
    std::vector<nlohmann::json> _voiceRequests;
    std::mutex _stopLock;
    std::condition_variable _stopped;
    bool _stopping = false;
};

}  // namespace KeltoProject::DevServer
