#pragma once

#include <memory>

#include "engine/http/HttpOperation.h"

namespace engine {

// Gives a request up when it goes out of scope unfinished: held in a routine's frame, it aborts
// the transfer when the routine is stopped.
class HttpAbortGuard {
  public:
    explicit HttpAbortGuard(std::shared_ptr<HttpOperation> op) : _op(std::move(op)) {}
    HttpAbortGuard(const HttpAbortGuard&) = delete;
    HttpAbortGuard& operator=(const HttpAbortGuard&) = delete;
    ~HttpAbortGuard();

    const std::shared_ptr<HttpOperation>& Op() const { return _op; }

  private:
    std::shared_ptr<HttpOperation> _op;
};

}  // namespace engine
