// The dev server against clients that hold connections: times the server-time call with no slow
// clients and then with S of them (half of them half-open, sending part of a request line and
// then nothing; half trickling a long header a byte a second; each reconnects when it is cut),
// spread over K loopback addresses other than the timed calls' own. Then one chunked upload of
// M MiB, and the server's peak memory (VmHWM) before and after it. Prints the figures; exit status
// 1 when the server did not start, a call was answered wrongly, or the upload was not refused.
//   kelto-slow-load [--slow S] [--addresses K] [--calls C] [--upload-mb M]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "src/core/Settings.h"
#include "tests/integration/DevServerProcess.h"
#include "tests/support/RawConnection.h"

namespace {

namespace fs = std::filesystem;
using KeltoProject::NetTesting::DevServerProcess;
using KeltoProject::NetTesting::RawConnection;
using Clock = std::chrono::steady_clock;

struct Options {
    int slow = 64;
    int addresses = 1;
    int calls = 10;
    int uploadMb = 300;
};

// One call's time in seconds; negative when it got no right answer within the read time-out.
constexpr int CallTimeOutSeconds = 20;

double TimeServerTime(int port) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(CallTimeOutSeconds);
    http.set_read_timeout(CallTimeOutSeconds);
    const auto start = Clock::now();
    const auto res = http.Get("/AI/GetTs");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const bool right =
        res && res->status == 200 && res->body.find("\"code\":0") != std::string::npos;
    return right ? seconds : -1;
}

struct Timings {
    std::vector<double> seconds;  // of the calls answered
    int unanswered = 0;
};

Timings TimeCalls(int port, int calls) {
    Timings t;
    for (int i = 0; i < calls; ++i) {
        const double s = TimeServerTime(port);
        if (s < 0) {
            ++t.unanswered;
        } else {
            t.seconds.push_back(s);
        }
        // Spread over some seconds, so clients held to the request deadline are seen too.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::sort(t.seconds.begin(), t.seconds.end());
    return t;
}

void PrintTimings(const char* label, const Timings& t) {
    const auto at = [&](double p) {
        return t.seconds.empty() ? 0.0
                                 : t.seconds[static_cast<size_t>(p * (t.seconds.size() - 1) + 0.5)];
    };
    std::printf("%s: server-time call p50 %.3f s, max %.3f s, %d of %zu unanswered in %d s\n",
                label, at(0.5), t.seconds.empty() ? 0.0 : t.seconds.back(), t.unanswered,
                t.seconds.size() + static_cast<size_t>(t.unanswered), CallTimeOutSeconds);
}

// A client that holds a connection as long as the server lets it, and comes back when cut.
void HoldConnection(int port, const std::string& from, bool trickle, const std::atomic<bool>& stop,
                    std::atomic<int>& cuts) {
    while (!stop) {
        try {
            RawConnection c(port, from);
            bool open = c.Send(trickle ? "GET /AI/GetTs HTTP/1.1\r\nX-Pad: " : "GET /AI/Ge");
            for (int tick = 0; open && !stop && !c.Answered(); ++tick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (trickle && tick % 10 == 9) open = c.Send("a");
            }
        } catch (const std::exception&) {
        }
        if (!stop) ++cuts;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

size_t PeakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
    }
    return 0;
}

// A chunked voice upload of `bytes`, sent until the server answers or closes; the bytes it took
// and what it answered.
std::pair<size_t, std::string> ChunkedUpload(int port, size_t bytes) {
    RawConnection c(port);
    bool open = c.Send(
        "POST /AI/VoiceSchedule HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
        "Content-Type: multipart/form-data; boundary=xx\r\n\r\n");
    const std::string part =
        "--xx\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.wav\"\r\n\r\n";
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    open = open && c.Send(size + part + "\r\n");
    const std::string block = "100000\r\n" + std::string(1u << 20, 'a') + "\r\n";
    size_t sent = 0;
    for (; open && sent < bytes && !c.Answered(); sent += 1u << 20) open = c.Send(block);
    return {sent, c.Read(5000, "}")};
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--slow") == 0) o.slow = value;
        if (std::strcmp(argv[i], "--addresses") == 0) o.addresses = value;
        if (std::strcmp(argv[i], "--calls") == 0) o.calls = value;
        if (std::strcmp(argv[i], "--upload-mb") == 0) o.uploadMb = value;
    }
    return o;
}

int Measure(const DevServerProcess& server, const Options& o) {
    const Timings quiet = TimeCalls(server.Port(), o.calls);
    PrintTimings("no slow clients", quiet);

    std::atomic<bool> stop = false;
    std::atomic<int> cuts = 0;
    std::vector<std::thread> slow;
    for (int i = 0; i < o.slow; ++i) {
        // The calls timed come from 127.0.0.1, another client than these.
        const std::string from = "127.0.0." + std::to_string(2 + i % o.addresses);
        slow.emplace_back(HoldConnection, server.Port(), from, i % 2 == 1, std::cref(stop),
                          std::ref(cuts));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Timings held = TimeCalls(server.Port(), o.calls);
    stop = true;
    for (auto& t : slow) t.join();
    const std::string label = std::to_string(o.slow) + " slow clients from " +
                              std::to_string(o.addresses) + " address(es)";
    PrintTimings(label.c_str(), held);
    std::printf("slow clients cut or refused %d times\n", cuts.load());

    const size_t before = PeakMemoryKb(server.Pid());
    const auto [sent, reply] = ChunkedUpload(server.Port(), size_t(o.uploadMb) << 20);
    const size_t after = PeakMemoryKb(server.Pid());
    const bool refused = reply.find("\"code\":1006") != std::string::npos;
    std::printf(
        "chunked upload of %d MiB: %zu MiB sent before the answer (%s); server VmHWM %zu "
        "MiB before, %zu MiB after\n",
        o.uploadMb, sent >> 20, refused ? "refused, 1006" : "NOT refused", before / 1024,
        after / 1024);
    const bool wrong = quiet.unanswered > 0 || !refused;
    if (wrong) std::printf("FAIL: a call without load went unanswered, or the upload was taken\n");
    return wrong ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    if (o.slow < 0 || o.addresses < 1 || o.addresses > 253 || o.calls < 1 || o.uploadMb < 1) {
        std::fprintf(stderr,
                     "usage: kelto-slow-load [--slow S] [--addresses K] [--calls C] "
                     "[--upload-mb M]\n");
        return 2;
    }
    char pattern[] = "/tmp/kelto-slow-load-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path dir = pattern;
    KeltoProject::Settings::Generate().Save(dir / "settings.json");
    int status = 1;
    try {
        DevServerProcess server(dir / "settings.json", dir / "feedback.db", std::nullopt,
                                dir / "server.log");
        status = Measure(server, o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelto-slow-load: %s\n", e.what());
    }
    fs::remove_all(dir);
    return status;
}
