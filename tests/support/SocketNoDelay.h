#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <filesystem>
#include <optional>
#include <string>

namespace KeltoProject::NetTesting {

// Whether Nagle's algorithm is off (TCP_NODELAY) on this process's own TCP socket with these
// local and peer ports (0: any); none when the process holds no such socket. A reply written in
// two pieces on a socket without it waits for the peer's delayed acknowledgement.
inline std::optional<bool> NoDelayOf(int localPort, int peerPort) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in local{}, peer{};
        socklen_t size = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
            local.sin_family != AF_INET) {
            continue;
        }
        size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        if ((localPort && ntohs(local.sin_port) != localPort) ||
            (peerPort && ntohs(peer.sin_port) != peerPort)) {
            continue;
        }
        int on = 0;
        socklen_t length = sizeof on;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) != 0) continue;
        return on != 0;
    }
    return std::nullopt;
}

}  // namespace KeltoProject::NetTesting
