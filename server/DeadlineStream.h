#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace KeltoProject::DevServer {

// One accepted connection as the HTTP library reads and writes it. Each read waits at most the
// read time-out, and no read lasts past the deadline of the request it belongs to: a client
// that sends a byte just inside every time-out is still cut when its request's time is up.
class DeadlineStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    DeadlineStream(int socket, std::chrono::microseconds readWait,
                   std::chrono::microseconds writeWait);

    const std::string& RemoteAddress() const { return _remoteAddress; }
    // Waits up to `idle` for the first byte of another request, checking `stopping` as it goes;
    // false when none came (or the client closed).
    bool AwaitRequest(std::chrono::milliseconds idle, const std::function<bool()>& stopping);
    // Reads after this moment fail as if the client had gone silent.
    void SetDeadline(Clock::time_point deadline) { _deadline = deadline; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

  private:
    bool Poll(short events, std::chrono::milliseconds wait) const;

    int _socket = -1;
    std::chrono::microseconds _readWait{};
    std::chrono::microseconds _writeWait{};
    Clock::time_point _deadline = Clock::time_point::max();
    std::string _remoteAddress;
    int _remotePort = 0;
    // The header parser reads a byte at a time; one recv fills this.
    std::array<char, 4096> _buffer{};
    size_t _begin = 0;
    size_t _end = 0;
};

}  // namespace KeltoProject::DevServer
