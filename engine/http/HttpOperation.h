#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Routine.h"
#include "engine/base/Texture.h"

namespace engine {

// A request in flight and, once Done(), its outcome. Filled by HttpClient on the main thread.
class HttpOperation {
  public:
    bool Done() const { return _done; }
    // No response at all: refused, unreachable, timed out, aborted.
    bool IsNetworkError() const { return _done && _networkError; }
    // A response with a status of 400 or more.
    bool IsHttpError() const { return _done && !_networkError && _status >= 400; }
    bool Failed() const { return IsNetworkError() || IsHttpError(); }
    // The HTTP status, 0 when no response arrived.
    long Status() const { return _status; }
    // The transport's own words for a failure ("Timeout was reached", "HTTP/1.1 404 Not Found").
    const std::string& Error() const { return _error; }
    const std::string& Body() const { return _body; }

    // 0..1 of the body received; 0 while the size is unknown, 1 when done.
    float DownloadProgress() const;
    uint64_t DownloadedBytes() const { return _received; }

    // Set for texture downloads whose body decoded as PNG or JPEG.
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

  private:
    friend class HttpClient;

    bool _done = false;
    bool _networkError = false;
    bool _wantTexture = false;
    long _status = 0;
    std::string _error;
    std::string _body;
    std::string _statusLine;
    uint64_t _received = 0;
    uint64_t _expected = 0;
    std::shared_ptr<Texture> _texture;
};

// `co_await UntilDone(op)` inside a routine: resumes in the frame after the request completed.
inline detail::WaitAwaiter UntilDone(std::shared_ptr<HttpOperation> op) {
    return Until([op = std::move(op)] { return op->Done(); });
}

}  // namespace engine
