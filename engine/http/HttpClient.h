#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/http/HttpOperation.h"
#include "engine/http/HttpRequest.h"

typedef void CURLM;

namespace engine {

// Asynchronous HTTP on libcurl's multi interface. Nothing happens between polls: Poll() runs the
// transfers a step and finishes completed ones, and the scene calls it once a frame (HttpPump).
// Main thread only.
class HttpClient {
  public:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // The process's client, the one HttpPump polls.
    static HttpClient& Shared();

    // Starts a request; `onDone` (optional) runs inside the Poll that completes it.
    std::shared_ptr<HttpOperation> Send(HttpRequest request,
                                        std::function<void(const HttpOperation&)> onDone = {});
    // A GET whose body is decoded as PNG or JPEG into the operation's texture. A body that does
    // not decode fails the operation with a network-style error ("cannot decode image: ...").
    std::shared_ptr<HttpOperation> GetTexture(
        const std::string& url, int timeoutSeconds,
        std::function<void(const HttpOperation&)> onDone = {});
    // Gives up a request; it completes as a network error "aborted" at once.
    void Abort(const std::shared_ptr<HttpOperation>& op);

    void Poll();
    // Sleeps until a transfer has something to do or `milliseconds` pass (loops without a frame
    // clock use it instead of spinning).
    void Wait(int milliseconds);
    int InFlight() const;
    // Closes the connections kept alive for reuse, when nothing is in flight (a peer that is
    // about to stop need not wait for them to time out).
    void CloseIdleConnections();

    // libcurl's progress callback lands here; not for callers.
    static int OnProgress(void* op, long long total, long long now);

  private:
    struct Transfer;
    void Finish(Transfer& transfer, int curlCode);
    void Remove(Transfer& transfer);

    CURLM* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace engine
