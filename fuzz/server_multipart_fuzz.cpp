// A multipart upload to the voice route, signed as the app signs it: the signed text fields
// come first, the input is the rest of the body (more parts, the file, the closing boundary).
// The form reading and the WAV check always end in an envelope, never an internal error.
#include <atomic>
#include <ctime>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/LiveServer.h"
#include "src/net/Signature.h"

namespace {

using KeltoProject::Fuzz::Expect;
using KeltoProject::Fuzz::LiveServer;
using KeltoProject::Models::Net::Signature;
using KeltoProject::Models::Net::TextDict;

constexpr const char* Boundary = "KeltoFuzzBoundary";

std::string Part(const std::string& name, const std::string& value) {
    return std::string("--") + Boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
           "\"\r\n\r\n" + value + "\r\n";
}

// Unique fields a request, so no input is refused as a replay of the one before.
std::string SignedFields() {
    static std::atomic<uint64_t> counter{0};
    const std::string ts = std::to_string(std::time(nullptr));
    const std::string nonce = std::to_string(++counter);
    const std::string sign = Signature::Sign(
        Signature::Text(TextDict{{"audio_rate", "8k"}, {"nonce", nonce}, {"ts", ts}}),
        LiveServer::Secret);
    return Part("audio_rate", "8k") + Part("nonce", nonce) + Part("ts", ts) + Part("sign", sign);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body = SignedFields() + std::string(KeltoProject::Fuzz::TextOf(data, size));
    const std::string request = std::string("POST /AI/VoiceSchedule HTTP/1.1\r\nHost: fuzz\r\n") +
                                "Content-Type: multipart/form-data; boundary=" + Boundary +
                                "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body;
    const std::string answer = LiveServer::Shared().Exchange(request, false);
    LiveServer::Shared().TakeLog();
    Expect(answer.starts_with("HTTP/1.1 "), "every upload is answered");
    Expect(answer.find("\"code\":") != std::string::npos, "the answer is an envelope");
    Expect(answer.find("\"code\":1500") == std::string::npos, "no internal error envelope");
    return 0;
}
