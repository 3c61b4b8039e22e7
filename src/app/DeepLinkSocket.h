#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Component.h"

namespace KeltoProject::App {

// Deep links sent to the running app: it listens on a local socket in its data directory, and a
// second `kelto --deeplink URL` that finds it hands the URL over and ends. Only processes of the
// same user are heard; each connection carries one URL of at most kMaxUrl bytes.
class DeepLinkSocket : public engine::Component {
public:
    static constexpr size_t kMaxUrl = 4096;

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
