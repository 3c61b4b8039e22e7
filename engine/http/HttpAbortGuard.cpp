/*
 * Destroying the guard aborts its operation through the shared client, unless it is null or
 * already done.
 */
#include "engine/http/HttpAbortGuard.h"

#include "engine/http/HttpClient.h"

namespace engine {

HttpAbortGuard::~HttpAbortGuard() {
    if (_op && !_op->Done()) HttpClient::Shared().Abort(_op);
}

}  // namespace engine
