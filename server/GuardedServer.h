#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace KeltoProject::DevServer {

class DeadlineStream;

// The HTTP server with two limits of its own on each connection: how many one client address
// may hold at once (the rest are closed unread, so a few clients cannot take every worker), and
// how long one request may take to arrive, headers and body.
class GuardedServer : public httplib::Server {
  public:
    GuardedServer(size_t maxPerAddress, std::chrono::seconds requestTime);

    // After binding: the library listens with a queue of five connections not yet accepted, so
    // a burst of connections makes the rest wait for the kernel to retry them a second later.
    void LongerListenQueue();

    // A connection closed for being past the cap, with its address.
    std::function<void(const std::string&)> OnRefused;

  private:
    // Runs on a worker for each accepted connection, and closes it.
    bool process_and_close_socket(socket_t sock) override;
    bool Serve(DeadlineStream& stream);
    bool Admit(const std::string& address);
    void Leave(const std::string& address);

    size_t _maxPerAddress = 0;
    std::chrono::seconds _requestTime{};
    std::mutex _openLock;
    std::map<std::string, size_t> _open;  // connections held, by client address
};

}  // namespace KeltoProject::DevServer
