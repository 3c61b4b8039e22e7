/*
 * Update drives the socket without a thread of its own: it accepts everyone waiting, then reads
 * what each connection has sent. An unfinished connection keeps its bytes until a later Update; a
 * finished one is closed and erased. A line with '@' is answered through OnRequest, another goes
 * to DeepLinks. SendToRunning is the sending side and has to be tried before a socket is
 * constructed, because the constructor removes the file at the path.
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
#include "src/core/AppSocket.h"
#include "src/core/router/DeepLinks.h"

namespace KeltoProject::App {

namespace {

// The kernel supplies these credentials, not the peer's own message. If they cannot be read, the
// peer counts as another user.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == getuid();
}

}  // namespace

std::filesystem::path DeepLinkSocket::DefaultPath(const std::filesystem::path& dataDir) {
    return Commons::AppSocket::PathIn(dataDir);
}

bool DeepLinkSocket::SendToRunning(const std::filesystem::path& path, const std::string& url) {
    // The receiver drops a longer line without a word, so sending it would look like success.
    if (url.size() > kMaxUrl) return false;
    const int fd = Commons::AppSocket::Connect(path);
    if (fd < 0) return false;
    const bool ok = Commons::AppSocket::SendAll(fd, url + "\n");
    close(fd);
    return ok;
}

DeepLinkSocket::DeepLinkSocket(std::filesystem::path path) : _path(std::move(path)) {
    sockaddr_un address{};
    const std::string text = _path.string();
    // `>=` keeps room for the terminating zero, which the copy below takes along.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        engine::Log::Warning("deep links: socket path too long: " + _path.string());
        return;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    // Nobody answered on it (SendToRunning was tried first), so a file left here is stale.
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
    _listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listenFd < 0) return;
    // Masking 0177 leaves at most 0600, so the socket file is the owner's alone from the moment
    // bind creates it. The mask belongs to the whole process and is therefore put back at once.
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

void DeepLinkSocket::Close() {
    for (auto& c : _connections) close(c.fd);
    _connections.clear();
    // A repeated Close stops here, so it cannot remove a socket file that another run has since
    // made at the same path.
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
        // These errors mean only that nothing can be read now: the connection stays for the next
        // Update. Other errors finish it.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (n == 0) break;
        c.received.append(buffer, static_cast<size_t>(n));
        if (c.received.find('\n') != std::string::npos) break;
        if (c.received.size() > kMaxRequest) return false;
    }
    // A peer that closes without a newline is heard too: find gives npos and the whole text is the
    // line. Whatever follows the first newline is dropped.
    const std::string line = c.received.substr(0, c.received.find('\n'));
    if (line.starts_with('@')) {
        if (OnRequest) Commons::AppSocket::SendAll(c.fd, OnRequest(line));
    } else if (!line.empty() && line.size() <= kMaxUrl) {
        DeepLinks::Deliver(line);
    }
    return false;
}

}  // namespace KeltoProject::App
