#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"

namespace KeltoProject::App {

// The running app's local socket in its data directory: a second `kelto --deeplink URL` that
// finds it hands the URL over and ends, a second `kelto` asks for the window, `kelto-data` hands
// over its change to the store (Commons::AppSocket is the other end). Only processes of the same
// user are heard; each connection carries one line: a URL of at most kMaxUrl bytes, or a request
// starting with '@' (at most kMaxRequest bytes) that OnRequest answers.
class DeepLinkSocket : public engine::Component {
public:
    static constexpr size_t kMaxUrl = 4096;
    static constexpr size_t kMaxRequest = 65536;

    // Starts listening at `path` (a stale socket file left by a crashed run is replaced).
    // Without a socket (path too long, no permission) the app runs on and logs why.
    explicit DeepLinkSocket(std::filesystem::path path);
    ~DeepLinkSocket() override;

    // True when an app was listening at `path` and took the URL.
    static bool SendToRunning(const std::filesystem::path& path, const std::string& url);
    static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir);

    bool Listening() const { return _listenFd >= 0; }
    // Accepts and reads what arrived; each complete URL goes to DeepLinks::Deliver.
    void Update() override;
    void OnDestroy() override;

    // The answer to a request line (with its '@'); unset, requests are closed unanswered.
    std::function<std::string(const std::string& request)> OnRequest;

private:
    struct Connection {
        int fd = -1;
        std::string received;
    };

    void Close();
    void AcceptPending();
    // False when the connection is finished (URL delivered, closed, or too long).
    bool ReadFrom(Connection& connection);

    std::filesystem::path _path;
    int _listenFd = -1;
    std::vector<Connection> _connections;
};

}  // namespace KeltoProject::App
