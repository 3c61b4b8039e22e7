/*
 * Passes deep-link URLs between two runs of the app over a Unix domain socket. The sender
 * connects, writes the URL with a newline and closes. The listener is polled from Update with
 * non-blocking descriptors, so waiting for a slow sender does not hold up the app; partial input
 * stays with its connection until a later update. SendToRunning must be tried before an object is
 * constructed, as the constructor removes whatever file is at the path.
 */
#include "src/app/DeepLinkSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "src/core/router/DeepLinks.h"

namespace KeltoProject::App {

namespace {

bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string text = path.string();
    // The terminating zero has to fit as well, so a path as long as sun_path is already too long.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == getuid();
}

bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by
        // default end the process. A partial send continues from `sent`.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path DeepLinkSocket::DefaultPath(const std::filesystem::path& dataDir) {
    return dataDir / "deeplink.sock";
}

bool DeepLinkSocket::SendToRunning(const std::filesystem::path& path, const std::string& url) {
    sockaddr_un address{};
    if (url.size() > kMaxUrl || !FillAddress(path, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                    SendAll(fd, url + "\n");
    close(fd);
    return ok;
}

DeepLinkSocket::DeepLinkSocket(std::filesystem::path path) : _path(std::move(path)) {
    sockaddr_un address{};
    if (!FillAddress(_path, address)) {
        engine::Log::Warning("deep links: socket path too long: " + _path.string());
        return;
    }
    // Nobody answered on it (SendToRunning was tried first), so a file left here is stale.
    std::error_code ignored;
    // bind fails when the path already exists, even if no process listens there.
    std::filesystem::remove(_path, ignored);
    _listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listenFd < 0) return;
    // Masking with 0177 creates the socket file with mode 0600 at most. The umask belongs to the
    // whole process, so it is put back right after bind.
    const mode_t old = umask(0177);
    const bool bound = bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    umask(old);
    if (!bound || listen(_listenFd, 8) != 0) {
        engine::Log::Warning("deep links: cannot listen on " + _path.string() + ": " + std::strerror(errno));
        Close();
    }
}

DeepLinkSocket::~DeepLinkSocket() { Close(); }

void DeepLinkSocket::OnDestroy() { Close(); }

// Runs from both OnDestroy and the destructor. The second call returns at the descriptor test and
// so cannot remove a socket file created at the path in the meantime.
void DeepLinkSocket::Close() {
    for (auto& c : _connections) close(c.fd);
    _connections.clear();
    if (_listenFd < 0) return;
    close(_listenFd);
    _listenFd = -1;
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

void DeepLinkSocket::Update() {
    if (_listenFd < 0) return;
    AcceptPending();
    std::erase_if(_connections, [this](Connection& c) {
        if (ReadFrom(c)) return false;
        close(c.fd);
        return true;
    });
}

void DeepLinkSocket::AcceptPending() {
    while (true) {
        const int fd = accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // With a non-blocking listener this is also the normal way out, once no connection is
        // waiting.
        if (fd < 0) return;
        if (!SameUser(fd)) {
            close(fd);
            continue;
        }
        _connections.push_back({fd, {}});
    }
}

bool DeepLinkSocket::ReadFrom(Connection& c) {
    char buffer[1024];
    while (true) {
        const ssize_t n = recv(c.fd, buffer, sizeof(buffer), 0);
        // No data yet keeps the connection for the next update; other errors drop it.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        // A sender that closes without a newline still gets its URL delivered below.
        if (n == 0) break;
        c.received.append(buffer, static_cast<size_t>(n));
        if (c.received.find('\n') != std::string::npos) break;
        if (c.received.size() > kMaxUrl) return false;
    }
    const std::string url = c.received.substr(0, c.received.find('\n'));
    // The length is tested again because a newline ends the loop before the size check there. A
    // URL of exactly 4096 bytes plus its newline passes.
    if (!url.empty() && url.size() <= kMaxUrl) DeepLinks::Deliver(url);
    return false;
}

}  // namespace KeltoProject::App
