/*
 * Buffers what the library reads from a socket and polls before it reads or writes, so a call
 * waits a bounded time. A read hands out buffered bytes first, even past the deadline, and calls
 * recv only when the buffer is empty and poll has found data within both the read wait and the
 * time left. AwaitRequest works between requests: it keeps its own idle clock and does not look at
 * the deadline. Writes obey the write wait alone.
 */
#include "server/DeadlineStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace KeltoProject::DevServer {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The numeric address and port of one end of a socket.
void Address(int socket, bool remote, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    const int got = remote ? getpeername(socket, any, &length) : getsockname(socket, any, &length);
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    // If either lookup fails the caller gets an empty address with port 0, not half a result.
    if (got != 0 || getnameinfo(any, length, host, sizeof host, service, sizeof service,
                                NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        ip.clear();
        port = 0;
        return;
    }
    ip = host;
    port = std::atoi(service);
}

}  // namespace

DeadlineStream::DeadlineStream(int socket, std::chrono::microseconds readWait,
                               std::chrono::microseconds writeWait)
    : _socket(socket), _readWait(readWait), _writeWait(writeWait) {
    // Looked up once and kept, since getpeername can fail after the client has gone.
    Address(_socket, true, _remoteAddress, _remotePort);
}

bool DeadlineStream::AwaitRequest(milliseconds idle, const std::function<bool()>& stopping) {
    // In short steps, so a stopping server does not wait out a client's idle time.
    const auto until = Clock::now() + idle;
    // Bytes left in the buffer by the last recv already belong to the next request, so they end
    // the wait at once.
    while (_begin == _end && !stopping()) {
        const auto left = duration_cast<milliseconds>(until - Clock::now());
        if (left <= milliseconds(0)) return false;
        if (Poll(POLLIN, std::min(left, milliseconds(100)))) return true;
    }
    return _begin != _end;
}

bool DeadlineStream::Poll(short events, milliseconds wait) const {
    pollfd p{_socket, events, 0};
    // poll takes a negative time-out as "wait for ever", so a negative wait becomes 0.
    return poll(&p, 1, static_cast<int>(std::max(wait, milliseconds(0)).count())) > 0;
}

bool DeadlineStream::is_readable() const {
    if (_begin != _end) return true;
    const auto left = duration_cast<milliseconds>(_deadline - Clock::now());
    if (left <= milliseconds(0)) return false;
    return Poll(POLLIN, std::min(left, duration_cast<milliseconds>(_readWait)));
}

bool DeadlineStream::is_writable() const {
    return Poll(POLLOUT, duration_cast<milliseconds>(_writeWait));
}

ssize_t DeadlineStream::read(char* ptr, size_t size) {
    if (_begin == _end) {
        if (!is_readable()) return -1;
        const ssize_t n = recv(_socket, _buffer.data(), _buffer.size(), 0);
        // The buffer stays empty here, so a later read goes back to the socket.
        if (n <= 0) return n;
        _begin = 0;
        _end = static_cast<size_t>(n);
    }
    // May give less than asked: 10 bytes buffered and a size of 100 return 10.
    const size_t n = std::min(size, _end - _begin);
    std::memcpy(ptr, _buffer.data() + _begin, n);
    _begin += n;
    return static_cast<ssize_t>(n);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // A client gone mid-reply is an error here, not a SIGPIPE that ends the server.
    return send(_socket, ptr, size, MSG_NOSIGNAL);
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = _remoteAddress;
    port = _remotePort;
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
    Address(_socket, false, ip, port);
}

}  // namespace KeltoProject::DevServer
