/*
 * Runs one Poll of the shared HTTP client per component update.
 */
#include "engine/http/HttpPump.h"

#include "engine/http/HttpClient.h"

namespace engine {

void HttpPump::Update() {
    HttpClient::Shared().Poll();
}

}  // namespace engine
