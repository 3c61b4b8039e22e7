/*
 * Sends real requests through engine::HttpClient to an httplib server on loopback and checks the
 * status, body, error and progress that the returned operation reports. A test fills an
 * HttpRequest, passes it to Send and then drives the client from its own thread with Poll and Wait
 * until the operation is done, while the server answers on other threads. The fixture gives each
 * test a fresh server and client. The last test uses the shared client instead: a scene's pump
 * polls it while a coroutine awaits the reply.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPump.h"
#include "tests/support/SocketNoDelay.h"

namespace {

using namespace std::chrono_literals;

// A real HTTP peer on an ephemeral loopback port, run on its own thread.
class LocalServer {
  public:
    // The handlers are in place before the listening thread starts. The constructor returns only
    // once the server is running, so the first request of a test cannot arrive too early.
    LocalServer() {
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out =
                "q=" + req.get_param_value("q") + ";x=" + req.get_header_value("X-Test");
            res.set_content(out, "text/plain");
        });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "|" + req.body;
            res.set_content(out, "text/plain");
        });
        server.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            // The files are kept in a map sorted by name, so the reply lists the parts by name and
            // not in the order they were sent.
            for (const auto& [name, file] : req.files) {
                out +=
                    name + ":" + file.filename + ":" + file.content_type + ":" + file.content + ";";
            }
            res.set_content(out, "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Sleeps up to 60 x 50 ms = 3 s, well past the one-second timeout a test sets. Looking
            // at the flag between naps lets the destructor end it within about 50 ms.
            for (int i = 0; i < 60 && !stopping; ++i) std::this_thread::sleep_for(50ms);
            res.set_content("late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "application/octet-stream");
        });
        // An idle kept connection is given up after a second, so it does not occupy a server
        // thread for long.
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, hence the thread. The port is
        // known before that, from the bind.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // The flag goes first so that a stalled handler returns soon. The join must follow stop(),
        // or it would wait for ever, and a thread destroyed unjoined would end the process.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    // Atomic because the destructor writes it on the test's thread while a handler reads it on a
    // server thread.
    std::atomic<bool> stopping = false;
    int port = 0;
    std::thread thread;
};

// Polls until the operation is done or ten seconds have passed, so a lost reply fails the test and
// does not hang it. The ASSERT leaves only this helper: the calling test goes on to its own
// checks.
void RunUntilDone(engine::HttpClient& client, const engine::HttpOperation& op) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!op.Done() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        client.Wait(10);
    }
    ASSERT_TRUE(op.Done()) << "request did not finish";
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the client is gone before the server stops and
    // joins its thread.
    LocalServer server;
    engine::HttpClient client;
};

TEST_F(HttpClientTest, GetSendsQueryAndHeaders) {
    engine::HttpRequest req;
    req.url = server.Url("/echo?q=a%20b");
    req.headers = {{"X-Test", "yes"}};
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    EXPECT_FALSE(op->Failed()) << op->Error();
    EXPECT_EQ(op->Status(), 200);
    // The server decodes %20 before the handler sees the value, hence the plain space.
    EXPECT_EQ(op->Body(), "q=a b;x=yes");
    EXPECT_EQ(op->DownloadProgress(), 1.0f);
}

// A kept connection is used again for the next request; a request written in two pieces (the
// headers, then a form body) would wait for the server's delayed acknowledgement on it.
TEST_F(HttpClientTest, KeptConnectionsSendWithoutNaglesDelay) {
    engine::HttpRequest req;
    req.url = server.Url("/echo?q=1");
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    ASSERT_EQ(op->Status(), 200);
    EXPECT_EQ(KeltoProject::NetTesting::NoDelayOf(0, server.port), std::optional<bool>(true));
}

TEST_F(HttpClientTest, PostSendsEncodedBodyWithItsType) {
    engine::HttpRequest req;
    req.method = engine::HttpMethod::Post;
    req.url = server.Url("/form");
    req.body = "a=1&b=%20";
    req.contentType = "application/x-www-form-urlencoded";
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    // The handler returns the raw body, so %20 must come back untouched: the client may neither
    // encode nor decode what it is given.
    EXPECT_EQ(op->Body(), "application/x-www-form-urlencoded|a=1&b=%20");
}

TEST_F(HttpClientTest, PostMultipartCarriesFieldsAndFiles) {
    engine::HttpRequest req;
    req.method = engine::HttpMethod::Post;
    req.url = server.Url("/multipart");
    // The explicit length 3 keeps the leading zero byte, at which a plain C string would end. A
    // part with an empty file name and type is an ordinary field, echoed as "text:::hello;".
    req.parts = {{"text", "hello", "", ""},
                 {"file", std::string("\0\1\2", 3), "file.dat", "application/octet-stream"}};
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    EXPECT_EQ(op->Body(), "file:file.dat:application/octet-stream:" + std::string("\0\1\2", 3) +
                              ";text:::hello;");
}

TEST_F(HttpClientTest, ErrorStatusCarriesStatusAndStatusLine) {
    engine::HttpRequest req;
    req.url = server.Url("/missing");
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    EXPECT_TRUE(op->IsHttpError());
    // A reply did arrive, so this counts as an HTTP error and keeps its status; a network error
    // has status 0.
    EXPECT_FALSE(op->IsNetworkError());
    EXPECT_EQ(op->Status(), 404);
    EXPECT_NE(op->Error().find("404"), std::string::npos) << op->Error();
}

TEST_F(HttpClientTest, RefusedConnectionIsNetworkErrorWithStatusZero) {
    // Borrows a port from a server that is shut down again at the end of the block, so nobody
    // listens there when the request goes out.
    int closedPort = 0;
    {
        LocalServer gone;
        closedPort = gone.port;
    }
    engine::HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    EXPECT_TRUE(op->IsNetworkError());
    EXPECT_EQ(op->Status(), 0);
    EXPECT_FALSE(op->Error().empty());
}

TEST_F(HttpClientTest, TimeoutEndsTheRequestAsNetworkError) {
    engine::HttpRequest req;
    req.url = server.Url("/stall");
    req.timeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    auto op = client.Send(req);
    RunUntilDone(client, *op);
    // The limit lies between the 1 s timeout and the 3 s stall, so waiting for the late reply
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_TRUE(op->IsNetworkError());
    EXPECT_EQ(op->Status(), 0);
    EXPECT_NE(op->Error().find("timed out"), std::string::npos) << op->Error();
}

TEST_F(HttpClientTest, ProgressCountsTheBody) {
    engine::HttpRequest req;
    req.url = server.Url("/big");
    auto op = client.Send(req);
    // Nothing has been polled yet, so the progress still has to be zero.
    EXPECT_EQ(op->DownloadProgress(), 0.0f);
    RunUntilDone(client, *op);
    EXPECT_EQ(op->DownloadedBytes(), 1u << 20);
    EXPECT_EQ(op->Body().size(), 1u << 20);
}

TEST_F(HttpClientTest, CallbackRunsOnceAndMayStartAnotherRequest) {
    int calls = 0;
    std::shared_ptr<engine::HttpOperation> second;
    engine::HttpRequest req;
    req.url = server.Url("/echo?q=1");
    auto first = client.Send(req, [&](const engine::HttpOperation& op) {
        ++calls;
        // The request sets no X-Test header, so the part after "x=" is empty.
        EXPECT_EQ(op.Body(), "q=1;x=");
        engine::HttpRequest next;
        next.url = server.Url("/echo?q=2");
        second = client.Send(next);
    });
    RunUntilDone(client, *first);
    // The callback must have run by the time the first operation is seen as done, or this pointer
    // would still be null.
    ASSERT_TRUE(second);
    RunUntilDone(client, *second);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second->Body(), "q=2;x=");
}

TEST_F(HttpClientTest, AbortFinishesAtOnce) {
    engine::HttpRequest req;
    req.url = server.Url("/stall");
    auto op = client.Send(req);
    client.Poll();
    client.Abort(op);
    // There is no Poll after the abort: the operation must be finished and out of the in-flight
    // count when Abort returns.
    EXPECT_TRUE(op->IsNetworkError());
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(HttpClientTest, ACallbackMayAbortAnotherFinishedRequest) {
    engine::HttpRequest req;
    req.url = server.Url("/echo?q=1");
    std::shared_ptr<engine::HttpOperation> other;
    int calls = 0;
    // Captures the pointer by reference because it is assigned only after this Send. The abort may
    // meet a request still under way or one already finished; in both cases the other callback
    // must run exactly once.
    auto first = client.Send(req, [&](const engine::HttpOperation&) {
        ++calls;
        client.Abort(other);
    });
    other = client.Send(req, [&](const engine::HttpOperation&) { ++calls; });
    RunUntilDone(client, *first);
    RunUntilDone(client, *other);
    EXPECT_EQ(calls, 2);  // each callback once, whichever way the race went
    EXPECT_EQ(client.InFlight(), 0);
}

// A routine awaiting a request in a scene whose pump polls the shared client.
class Fetcher : public engine::Component {
  public:
    explicit Fetcher(std::string url) : _url(std::move(url)) {}
    void Start() override { StartRoutine(Fetch()); }
    // The coroutine is suspended at co_await until the operation is done. The frame number is
    // stored last, so a value of 0 or more tells the test that the body is there too.
    engine::Routine Fetch() {
        engine::HttpRequest req;
        req.url = _url;
        auto op = engine::HttpClient::Shared().Send(req);
        co_await engine::UntilDone(op);
        body = op->Body();
        frame = engine::Time::FrameCount();
    }
    std::string body;
    int64_t frame = -1;

  private:
    std::string _url;
};

TEST_F(HttpClientTest, RoutineResumesAfterThePumpSeesTheReply) {
    engine::Scene scene;
    scene.Add<engine::HttpPump>();
    auto& fetcher = scene.Add<Fetcher>(server.Url("/echo?q=r"));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Stops when the routine has resumed, which the frame number leaving -1 shows, or at the
    // deadline.
    while (fetcher.frame < 0 && std::chrono::steady_clock::now() < deadline) {
        scene.Frame(1.0 / 60);
        engine::HttpClient::Shared().Wait(5);
    }
    EXPECT_EQ(fetcher.body, "q=r;x=");
    EXPECT_GT(fetcher.frame, 1);
}

}  // namespace
