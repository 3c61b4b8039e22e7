// Raw bytes on a connection to the dev server: request line, headers, chunked or sized bodies,
// url-encoded and multipart forms, every route. Whatever arrives, no route ends in an internal
// error (its log line says the envelope code) and the server keeps serving.
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/LiveServer.h"

namespace {

using KeltoProject::Fuzz::Expect;
using KeltoProject::Fuzz::LiveServer;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LiveServer& server = LiveServer::Shared();
    server.Exchange(KeltoProject::Fuzz::TextOf(data, size), true);
    for (const auto& line : server.TakeLog()) {
        Expect(line.find("code=1500") == std::string::npos &&
                   line.find("internal error") == std::string::npos,
               "no request is an internal error");
    }
    const std::string probe =
        server.Exchange("GET /AI/GetTs HTTP/1.1\r\nHost: fuzz\r\nConnection: close\r\n\r\n", false);
    if (!probe.starts_with("HTTP/1.1 200")) {
        std::fprintf(stderr, "probe answer (%zu bytes): %.200s\n", probe.size(), probe.c_str());
    }
    Expect(probe.starts_with("HTTP/1.1 200"), "the server keeps serving");
    server.TakeLog();
    return 0;
}
