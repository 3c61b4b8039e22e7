/*
 * Counts each accepted connection against its client's address and serves its requests under a
 * time limit. process_and_close_socket admits the address, runs Serve and gives the place back
 * with Leave; a refused connection is reported through OnRefused and closed. Workers share the
 * _open map, so _openLock guards it, held for the counting and not while serving.
 */
#include "server/GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "server/DeadlineStream.h"

namespace KeltoProject::DevServer {

GuardedServer::GuardedServer(size_t maxPerAddress, std::chrono::seconds requestTime)
    : _maxPerAddress(maxPerAddress), _requestTime(requestTime) {}

void GuardedServer::LongerListenQueue() {
    // Listening again on a listening socket only changes the length of its queue.
    ::listen(svr_sock_, SOMAXCONN);
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    using std::chrono::microseconds;
    using std::chrono::seconds;
    DeadlineStream stream(sock, seconds(read_timeout_sec_) + microseconds(read_timeout_usec_),
                          seconds(write_timeout_sec_) + microseconds(write_timeout_usec_));
    const std::string address = stream.RemoteAddress();
    bool served = false;
    if (Admit(address)) {
        served = Serve(stream);
        Leave(address);
    } else if (OnRefused) {
        OnRefused(address);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}

// Requests one after another on the connection, as many as keep-alive allows.
bool GuardedServer::Serve(DeadlineStream& stream) {
    const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    bool served = false;
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
        if (!stream.AwaitRequest(std::chrono::seconds(keep_alive_timeout_sec_), stopping)) break;
        // Counted from the moment AwaitRequest returns, so the idle wait between two requests does
        // not use it up.
        stream.SetDeadline(DeadlineStream::Clock::now() + _requestTime);
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed) break;
    }
    return served;
}

bool GuardedServer::Admit(const std::string& address) {
    std::lock_guard lock(_openLock);
    size_t& open = _open[address];
    // With a cap of 16, the 17th connection is refused without being counted, so it must not reach
    // Leave.
    if (open >= _maxPerAddress) return false;
    ++open;
    return true;
}

void GuardedServer::Leave(const std::string& address) {
    std::lock_guard lock(_openLock);
    // Dropping the entry at zero keeps the map from growing with every client ever seen.
    if (--_open[address] == 0) _open.erase(address);
}

}  // namespace KeltoProject::DevServer
