#pragma once

#include <string>
#include <string_view>

namespace KeltoProject::NetTesting {

// A plain TCP connection to the loopback server, for what an HTTP client will not send: a body
// that never ends, a request one byte at a time, a connection that says nothing. The source
// address may be any of 127.0.0.0/8, so a test can be several clients on one machine.
class RawConnection {
  public:
    // Throws std::runtime_error when it cannot connect.
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // Something to read, or the end: the server has answered or given up.
    bool Answered() const;
    // What the server sends until it closes, until what arrived ends with `until`, or until
    // waitMs pass without a byte.
    std::string Read(int waitMs, std::string_view until = {});
    // The port this end of the connection was given.
    int LocalPort() const;

  private:
    int _fd = -1;
};

}  // namespace KeltoProject::NetTesting
