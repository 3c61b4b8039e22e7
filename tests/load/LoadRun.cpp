// The dev server under load: N signed requests from C concurrent clients on loopback, feedback
// posts among them, and a share of requests the server must refuse (a bad signature, a stale
// time stamp, a replay of an accepted one). Prints the median of a signed GET beside a server that
// does nothing on the same library, then throughput, latency percentiles and errors;
// exit status 1 when a good request is lost or answered wrongly, a feedback row is missing from
// the database, or a request that must be refused was accepted.
//   kelto-load [--requests N] [--clients C]
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerCodes.h"
#include "src/core/Settings.h"
#include "src/net/Signature.h"
#include "tests/integration/DevServerProcess.h"

namespace {

namespace fs = std::filesystem;
using KeltoProject::DevServer::ServerCodes;
using KeltoProject::Models::Net::Signature;
using KeltoProject::Models::Net::TextDict;
using Clock = std::chrono::steady_clock;

// The first three kinds must be answered with code 0. The last three must each be refused with a
// code of their own, except for a replay that has nothing to repeat yet.
enum class Kind { Version, Weather, Feedback, BadSignature, Stale, Replay };

// One per client thread and written by that thread alone, so no lock is needed; main merges them
// after the join. Each finished request is either a success or counted in exactly one of the five
// counters.
struct Outcome {
    std::vector<double> latencyMs;
    // Every content carries a unique tag, so the size of the set equals the number of accepted
    // posts and can be compared with the rows stored.
    std::set<std::string> feedbackAccepted;
    int transportErrors = 0;  // no answer at all
    int goodRefused = 0;      // a good request not answered with code 0
    int wrongAccepted = 0;    // a bad one answered with code 0
    int wrongCode = 0;        // a bad one refused with another code than its own
    int refusedAsExpected = 0;
    std::vector<std::string> examples;
};

// Keys and values are both escaped, as the feedback text contains &, =, % and + on purpose. The
// same text serves as a query or as a form body.
std::string Encode(const TextDict& fields) {
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body +=
            httplib::detail::encode_query_param(k) + "=" + httplib::detail::encode_query_param(v);
    }
    return body;
}

// ts is appended before signing, so the signature covers it. The sign field is added last and is
// not part of the signed text.
TextDict Signed(TextDict fields, const std::string& secret, int64_t ts) {
    fields.emplace_back("ts", std::to_string(ts));
    fields.emplace_back("sign", Signature::Sign(Signature::Text(fields), secret));
    return fields;
}

// Depends on the number alone, so every run has the same mix: 20 consecutive numbers give 5
// feedback posts, 3 weather calls, 9 version calls and 3 requests to be refused.
Kind KindOf(int i) {
    // One in four is feedback, one in ten must be refused.
    switch (i % 20) {
        case 3:
            return Kind::BadSignature;
        case 9:
            return Kind::Stale;
        case 15:
            return Kind::Replay;
        case 0:
        case 4:
        case 8:
        case 12:
        case 16:
            return Kind::Feedback;
        case 1:
        case 5:
        case 11:
            return Kind::Weather;
        default:
            return Kind::Version;
    }
}

void Client(int id, int count, int port, const std::string& secret, Outcome& out) {
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_connection_timeout(5);
    http.set_read_timeout(10);
    // This client's last accepted feedback, for the replay (a read may repeat: it is served).
    TextDict lastAccepted;
    for (int i = 0; i < count; ++i) {
        const Kind kind = KindOf(i + id);
        const int64_t now = std::time(nullptr);
        const std::string tag = "load-" + std::to_string(id) + "-" + std::to_string(i);
        TextDict fields;
        std::string path = "/AppManage/GetVersionInfo";
        bool post = false;
        int expected = 0;
        switch (kind) {
            case Kind::Version:
                fields = Signed({{"version", "1.0.0"}, {"nonce", tag}}, secret, now);
                break;
            case Kind::Weather:
                path = "/Support/WeatherForecast";
                fields = Signed({{"city", "上海"}, {"nonce", tag}}, secret, now);
                break;
            case Kind::Feedback:
                path = "/AppManage/Feedback";
                post = true;
                fields = Signed({{"version", "1.0.0"},
                                 {"feedbackType", "2"},
                                 {"content", tag + " 反馈内容 & = % +"}},
                                secret, now);
                break;
            case Kind::BadSignature:
                fields = Signed({{"version", "1.0.0"}, {"nonce", tag}}, secret + "x", now);
                expected = ServerCodes::BadSignature;
                break;
            case Kind::Stale:
                fields = Signed({{"version", "1.0.0"}, {"nonce", tag}}, secret, now - 3600);
                expected = ServerCodes::StaleTime;
                break;
            case Kind::Replay:
                if (lastAccepted.empty()) {
                    fields = Signed({{"version", "1.0.0"}, {"nonce", tag}}, secret, now);
                } else {
                    path = "/AppManage/Feedback";
                    post = true;
                    fields = lastAccepted;
                    expected = ServerCodes::Replayed;
                }
                break;
        }
        const auto start = Clock::now();
        httplib::Result res =
            post ? http.Post(path, Encode(fields), "application/x-www-form-urlencoded")
                 : http.Get(path + "?" + Encode(fields));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        out.latencyMs.push_back(ms);
        if (!res) {
            ++out.transportErrors;
            if (out.examples.size() < 5)
                out.examples.push_back(tag + ": " + httplib::to_string(res.error()));
            continue;
        }
        int code = -1;
        try {
            code = nlohmann::json::parse(res->body).at("code").get<int>();
        } catch (const std::exception&) {
        }
        if (expected == 0) {
            if (code != 0 || res->status != 200) {
                ++out.goodRefused;
                if (out.examples.size() < 5) out.examples.push_back(tag + ": " + res->body);
                continue;
            }
            if (kind == Kind::Feedback) out.feedbackAccepted.insert(tag + " 反馈内容 & = % +");
            if (post) lastAccepted = fields;
        } else if (code == 0) {
            ++out.wrongAccepted;
            if (out.examples.size() < 5) out.examples.push_back(tag + " accepted: " + res->body);
        } else if (code != expected) {
            ++out.wrongCode;
            if (out.examples.size() < 5) out.examples.push_back(tag + ": " + res->body);
        } else {
            ++out.refusedAsExpected;
        }
    }
}

std::set<std::string> StoredFeedback(const fs::path& db) {
    std::set<std::string> rows;
    sqlite3* handle = nullptr;
    // Read-only mode doesn't create a missing database. A failed open yields an empty set, which
    // main then reports as missing feedback.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it still has to be closed.
        sqlite3_close(handle);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT content FROM feedback", -1, &statement, nullptr);
    // The statement is null if the query could not be prepared, for instance without a feedback
    // table; finalizing null does nothing.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        rows.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return rows;
}

// Takes the nearest element without interpolating; the input must be sorted in ascending order.
// With 10 values, p = 0.9 gives 0.9 * 9 + 0.5 = 8.6 and so index 8, while p = 0.99 gives 9.41 and
// index 9, the last. An empty input gives 0.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t at =
        std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[at];
}

// The median of signed version checks from `clients` kept-alive connections, `count` each.
double SignedGetMedian(int port, const std::string& secret, int clients, int count) {
    std::vector<std::vector<double>> times(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            for (int i = 0; i < count; ++i) {
                const std::string nonce = "median-" + std::to_string(c) + "-" + std::to_string(i);
                const auto fields =
                    Signed({{"version", "1.0.0"}, {"nonce", nonce}}, secret, std::time(nullptr));
                const auto start = Clock::now();
                const auto res = http.Get("/AppManage/GetVersionInfo?" + Encode(fields));
                if (!res) continue;
                times[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    return Percentile(all, 0.5);
}

// A server on the same library that checks nothing and answers at once: what is left of a
// request's time when the server's own work is taken away.
double IdleServerMedian(bool noDelay, const std::string& secret, int clients, int count) {
    httplib::Server idle;
    idle.set_tcp_nodelay(noDelay);
    idle.Get("/AppManage/GetVersionInfo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":0,"message":"","data":{"state":0}})", "application/json");
    });
    const int port = idle.bind_to_any_port("127.0.0.1");
    std::thread thread([&idle] { idle.listen_after_bind(); });
    while (!idle.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double median = SignedGetMedian(port, secret, clients, count);
    idle.stop();
    thread.join();
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    int requests = 10000, clients = 32;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--requests") == 0)
            requests = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--clients") == 0)
            clients = std::atoi(argv[i + 1]);
    }
    if (requests <= 0 || clients <= 0) {
        std::fprintf(stderr, "usage: kelto-load [--requests N] [--clients C]\n");
        return 2;
    }
    char pattern[] = "/tmp/kelto-load-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const fs::path dir = pattern;
    const auto settings = KeltoProject::Settings::Generate();
    settings.Save(dir / "settings.json");
    int status = 0;
    {
        // The clients all come from 127.0.0.1; a server's users come from as many addresses,
        // so the cap on one address's connections lets them all in, with room for the
        // connections a client has just left and the server has not yet seen close.
        {
            std::FILE* config = std::fopen((dir / "config.json").c_str(), "w");
            if (!config) return 2;
            std::fprintf(config, "{\"maxConnectionsPerAddress\": %d}\n", 4 * clients);
            std::fclose(config);
        }
        KeltoProject::NetTesting::DevServerProcess server(
            dir / "settings.json", dir / "feedback.db", dir / "config.json", dir / "server.log");
        // Side by side first: the dev server's signed GET against one that does nothing.
        const int perClient = std::max(1, std::min(requests, 2000) / clients);
        const double served =
            SignedGetMedian(server.Port(), settings.SERVER_ACCESS_SECRET, clients, perClient);
        const double idleNoDelay =
            IdleServerMedian(true, settings.SERVER_ACCESS_SECRET, clients, perClient);
        const double idleDefaults =
            IdleServerMedian(false, settings.SERVER_ACCESS_SECRET, clients, perClient);
        std::printf("signed GET p50 ms: dev server %.2f; a server that does nothing %.2f with "
                    "TCP_NODELAY, %.2f with the library's defaults\n",
                    served, idleNoDelay, idleDefaults);

        std::vector<Outcome> outcomes(static_cast<size_t>(clients));
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int c = 0; c < clients; ++c) {
            const int share = requests / clients + (c < requests % clients ? 1 : 0);
            threads.emplace_back(Client, c, share, server.Port(), settings.SERVER_ACCESS_SECRET,
                                 std::ref(outcomes[static_cast<size_t>(c)]));
        }
        for (auto& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const int stopped = server.Stop();

        Outcome all;
        for (auto& o : outcomes) {
            all.latencyMs.insert(all.latencyMs.end(), o.latencyMs.begin(), o.latencyMs.end());
            all.feedbackAccepted.insert(o.feedbackAccepted.begin(), o.feedbackAccepted.end());
            all.transportErrors += o.transportErrors;
            all.goodRefused += o.goodRefused;
            all.wrongAccepted += o.wrongAccepted;
            all.wrongCode += o.wrongCode;
            all.refusedAsExpected += o.refusedAsExpected;
            for (auto& e : o.examples)
                if (all.examples.size() < 8) all.examples.push_back(e);
        }
        const auto stored = StoredFeedback(dir / "feedback.db");
        size_t missing = 0;
        for (const auto& content : all.feedbackAccepted) missing += stored.count(content) ? 0 : 1;
        std::sort(all.latencyMs.begin(), all.latencyMs.end());
        std::printf("requests: %zu from %d clients in %.2f s, %.0f requests/s\n",
                    all.latencyMs.size(), clients, seconds, all.latencyMs.size() / seconds);
        std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n",
                    Percentile(all.latencyMs, 0.5), Percentile(all.latencyMs, 0.9),
                    Percentile(all.latencyMs, 0.99),
                    all.latencyMs.empty() ? 0 : all.latencyMs.back());
        std::printf("feedback: %zu accepted, %zu rows stored, %zu missing\n",
                    all.feedbackAccepted.size(), stored.size(), missing);
        std::printf(
            "refused as they must be (bad signature / stale / replay): %d; wrongly "
            "accepted: %d; refused with another code: %d\n",
            all.refusedAsExpected, all.wrongAccepted, all.wrongCode);
        std::printf("errors: %d without an answer, %d good requests refused; server exit %d\n",
                    all.transportErrors, all.goodRefused, stopped);
        for (const auto& e : all.examples) std::printf("  e.g. %s\n", e.c_str());
        const bool lost = all.transportErrors > 0 || all.goodRefused > 0 || missing > 0 ||
                          stored.size() != all.feedbackAccepted.size() ||
                          static_cast<int>(all.latencyMs.size()) != requests;
        if (lost) std::printf("FAIL: requests or feedback lost\n");
        if (all.wrongAccepted > 0 || all.wrongCode > 0) std::printf("FAIL: wrong acceptance\n");
        status = lost || all.wrongAccepted > 0 || all.wrongCode > 0 ? 1 : 0;
    }
    fs::remove_all(dir);
    return status;
}
