#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "server/DevServer.h"
#include "server/ServerConfig.h"
#include "src/core/Settings.h"

namespace KeltoProject::Fuzz {

// One dev server for the whole fuzz run, on a free loopback port in a thread of its own; each
// input goes to it over a fresh connection, as a client's bytes would. Its database lives in
// this process's temporary folder.
class LiveServer {
  public:
    static constexpr const char* Secret = "fuzz-server-secret";

    static LiveServer& Shared() {
        static LiveServer server;
        return server;
    }

    // Sends the bytes and reads the answer until the server closes. `halfClose` ends the sending
    // side at once, so a cut request ends instead of waiting out the server's read timeout; the
    // server then drops its answer (it sees the peer gone), so only the log tells what it did.
    std::string Exchange(std::string_view request, bool halfClose) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return {};
        timeval timeout{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (!Connect(fd, address)) {
            std::perror("fuzz: connect to the dev server");
        } else {
            for (size_t sent = 0; sent < request.size();) {
                const ssize_t n =
                    ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            if (halfClose) ::shutdown(fd, SHUT_WR);
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n < 0 && errno == EINTR) continue;  // libFuzzer's timer ticks every second
                if (n <= 0) break;
                answer.append(buffer, static_cast<size_t>(n));
            }
        }
        // Reset, not closed: the server closed first, and a reset spares it the TIME_WAIT that
        // would use up the loopback's ports at thousands of inputs a second.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
        return answer;
    }

    // The server's log lines since the last call (one a routed request, with its envelope code).
    std::vector<std::string> TakeLog() {
        std::lock_guard lock(_logLock);
        return std::exchange(_log, {});
    }

  private:
    // A connect the fuzzer's timer signal interrupts goes on by itself; wait for its end.
    static bool Connect(int fd, const sockaddr_in& address) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return true;
        }
        if (errno != EINTR && errno != EINPROGRESS) return false;
        pollfd p{fd, POLLOUT, 0};
        while (::poll(&p, 1, 10'000) < 0 && errno == EINTR) {
        }
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 &&
               (p.revents & POLLOUT);
    }

    LiveServer() {
        Settings settings = Settings::Generate();
        settings.SERVER_ACCESS_SECRET = Secret;
        auto config = DevServer::ServerConfig::Defaults();
        config.testRoutes = true;
        config.maxBodyBytes = 64 * 1024;
        const auto dir =
            std::filesystem::temp_directory_path() / ("kelto-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        _server = std::make_unique<DevServer::DevServer>(settings, std::move(config),
                                                         dir / "feedback.db");
        _server->LogLine = [this](std::string_view line) {
            std::lock_guard lock(_logLock);
            _log.emplace_back(line);
        };
        _port = _server->Bind(0);
        _thread = std::thread([this] { _server->Run(); });
    }
    ~LiveServer() {
        _server->Stop();
        _thread.join();
    }

    std::mutex _logLock;
    std::vector<std::string> _log;
    std::unique_ptr<DevServer::DevServer> _server;
    int _port = 0;
    std::thread _thread;
};

}  // namespace KeltoProject::Fuzz
