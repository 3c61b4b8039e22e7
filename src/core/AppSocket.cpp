/*
 * Talks to a listening local stream socket as a client, one line per connection. Ask opens the
 * socket through Connect, pushes the line out with SendAll, gathers the reply until the peer
 * closes, and closes the descriptor itself. A direct caller of Connect owns the descriptor it
 * gets.
 */
#include "src/core/AppSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace KeltoProject::Commons {

std::filesystem::path AppSocket::PathIn(const std::filesystem::path& dataDir) {
    return dataDir / "deeplink.sock";
}

int AppSocket::Connect(const std::filesystem::path& path) {
    const std::string text = path.string();
    sockaddr_un address{};
    // The longest path accepted is one byte short of sun_path, since the copy below includes the
    // terminating zero.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool AppSocket::SendAll(int fd, std::string_view text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which by default ends
        // the process, instead of making send return an error.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            if (poll(&out, 1, 5000) <= 0) return false;
            continue;
        }
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

std::optional<std::string> AppSocket::Ask(const std::filesystem::path& path, const std::string& request,
                                          double seconds) {
    const int fd = Connect(path);
    if (fd < 0) return std::nullopt;
    std::string answer;
    if (SendAll(fd, request + "\n")) {
        // The deadline is fixed once, so an answer arriving in many pieces cannot stretch the
        // wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        char buffer[4096];
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd in{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&in, 1, int(left.count())) <= 0) break;
            const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the peer closed, which is what marks the end of the answer.
            if (n <= 0) break;
            answer.append(buffer, size_t(n));
        }
    }
    close(fd);
    return answer;
}

}  // namespace KeltoProject::Commons
