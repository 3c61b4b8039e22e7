/*
 * Drives one blocking IPv4 TCP socket by hand. The constructor binds and connects it, the other
 * methods share its descriptor, and the destructor closes it. Read polls before each recv, so a
 * silent peer ends the read instead of blocking it.
 */
#include "tests/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace KeltoProject::NetTesting {
namespace {

sockaddr_in Address(const std::string& ip, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, ip.c_str(), &a.sin_addr) != 1) {
        throw std::runtime_error("not an IPv4 address: " + ip);
    }
    return a;
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& from)
    : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
    if (_fd < 0) throw std::runtime_error("socket failed");
    // Port 0 lets the kernel pick a free source port, which LocalPort reads back.
    const sockaddr_in source = Address(from, 0);
    const sockaddr_in target = Address("127.0.0.1", port);
    if (bind(_fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        connect(_fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        close(_fd);
        throw std::runtime_error("cannot connect from " + from);
    }
}

int RawConnection::LocalPort() const {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

RawConnection::~RawConnection() {
    close(_fd);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error return, not a SIGPIPE that kills the process.
        const ssize_t n = send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool RawConnection::Answered() const {
    pollfd p{_fd, POLLIN, 0};
    // Zero timeout: never waits. Hangups and errors count too, though only POLLIN is requested.
    return poll(&p, 1, 0) > 0;
}

std::string RawConnection::Read(int waitMs, std::string_view until) {
    std::string text;
    // Every string ends with an empty one, so an empty `until` must be tested first. Matching the
    // whole text finds an ending split across two reads.
    while (until.empty() || !text.ends_with(until)) {
        pollfd p{_fd, POLLIN, 0};
        // The wait restarts per chunk: with waitMs 100, chunks 80 ms apart keep the read going.
        if (poll(&p, 1, waitMs) <= 0) return text;
        char buffer[4096];
        const ssize_t n = recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace KeltoProject::NetTesting
