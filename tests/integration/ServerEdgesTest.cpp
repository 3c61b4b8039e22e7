// The dev server's edges, through a real server process on loopback: bodies past the limit and
// clients that hold a connection without finishing a request.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/DevServerFixture.h"
#include "tests/support/RawConnection.h"

namespace {

using namespace KeltoProject;
using NetTesting::RawConnection;

// The server's peak resident memory so far, in bytes.
size_t PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) * 1024;
    }
    ADD_FAILURE() << "no VmHWM for " << pid;
    return 0;
}

class ServerEdgesTest : public NetTesting::DevServerFixture {};

struct Flood {
    std::string request;  // request line and headers but the body's framing
    bool chunked;
    std::string opening;  // the body's first bytes
};

TEST_F(ServerEdgesTest, AnEndlessBodyIsRefusedWhileItIsRead) {
    constexpr size_t flood = 256u << 20;  // far past the default limit of 2 MiB
    const std::string multipart =
        "POST /AI/VoiceSchedule HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: multipart/form-data; boundary=xx\r\n";
    const std::string filePart =
        "--xx\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file.dat\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n";
    const Flood floods[] = {
        {multipart, true, filePart},
        {multipart, false, filePart},
        {"POST /AppManage/Feedback HTTP/1.1\r\nHost: x\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n",
         true, "content="},
        {"GET /AI/GetTs HTTP/1.1\r\nHost: x\r\n", true, ""},
        {"POST /Nowhere HTTP/1.1\r\nHost: x\r\n", true, ""},
    };
    const size_t before = PeakMemory(server->Pid());
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.request.substr(0, f.request.find('\r')) + (f.chunked ? " chunked" : ""));
        RawConnection c(server->Port());
        const std::string block(1u << 20, 'a');
        const auto chunk = [&](const std::string& bytes) {
            if (!f.chunked) return bytes;
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
            return size + bytes + "\r\n";
        };
        std::string head =
            f.request + (f.chunked ? "Transfer-Encoding: chunked\r\n"
                                   : "Content-Length: " + std::to_string(flood) + "\r\n");
        bool open = c.Send(head + "\r\n" + (f.opening.empty() ? "" : chunk(f.opening)));
        for (size_t sent = 0; open && sent < flood && !c.Answered(); sent += block.size()) {
            open = c.Send(chunk(block));
        }
        const std::string reply = c.Read(5000, "}");
        EXPECT_NE(reply.find("\"code\":1006"), std::string::npos) << reply.substr(0, 300);
    }
    // A few buffers of the limit's size, not the flood.
    EXPECT_LT(PeakMemory(server->Pid()) - before, 32u << 20);
}

// A byte every few seconds holds a worker for as long as the client likes unless a pause that
// long ends the connection.
TEST_F(ServerEdgesTest, AClientThatTricklesARequestIsCut) {
    RawConnection c(server->Port());
    const std::string request = "GET /AI/GetTs HTTP/1.1\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size() && c.Send(request.substr(sent, 1)) && !c.Answered()) {
        ++sent;
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
    EXPECT_LT(sent, request.size()) << "the whole request went through: " << c.Read(1000);
}

// Under the read time-out, a byte at a time, a request would hold its worker without end; the
// whole of one request (headers and body) has a deadline of its own.
TEST_F(ServerEdgesTest, ARequestTrickledUnderTheReadTimeOutIsCutAtItsDeadline) {
    auto config = DefaultConfig();
    config["requestSeconds"] = 3;
    Start(config);
    const struct {
        const char* name;
        std::string fast;      // sent at once
        std::string trickled;  // a byte each half second, far more than the deadline allows
    } cases[] = {
        {"headers", "GET /AI/GetTs HTTP/1.1\r\n", "X-Pad: " + std::string(20, 'a') + "\r\n\r\n"},
        {"body",
         "POST /AppManage/Feedback HTTP/1.1\r\nHost: x\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 30\r\n\r\n",
         "content=" + std::string(22, 'a')},
    };
    for (const auto& trickle : cases) {
        SCOPED_TRACE(trickle.name);
        RawConnection c(server->Port());
        ASSERT_TRUE(c.Send(trickle.fast));
        size_t sent = 0;
        while (sent < trickle.trickled.size() && c.Send(trickle.trickled.substr(sent, 1)) &&
               !c.Answered()) {
            ++sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        EXPECT_LT(sent, trickle.trickled.size())
            << "the whole request went through: " << c.Read(1000);
    }
}

// One address holds a few workers at most; the rest stay for everyone else. Loopback gives a
// test many addresses (127.0.0.0/8).
TEST_F(ServerEdgesTest, PastTheCapAConnectionFromOneAddressIsClosed) {
    const std::string request = "GET /AI/GetTs HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto answered = [&](RawConnection& c) {
        return c.Send(request) && c.Read(3000, "}").find("\"code\":0") != std::string::npos;
    };
    // Each answered and kept open (keep-alive), so each is surely counted.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(answered(*held.back())) << "connection " << i + 1;
    }
    RawConnection surplus(server->Port());
    EXPECT_FALSE(answered(surplus)) << "the 17th from 127.0.0.1 was served";
    RawConnection other(server->Port(), "127.0.0.2");
    EXPECT_TRUE(answered(other)) << "another address was refused";

    held.clear();
    bool servedAgain = false;
    for (int attempt = 0; attempt < 40 && !servedAgain; ++attempt) {
        RawConnection again(server->Port());
        servedAgain = answered(again);
        if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(servedAgain) << "127.0.0.1 still refused once its connections closed";
}

// Clients at the cap from several addresses hold more connections than a fixed set of workers
// could serve; a newcomer from yet another address is still answered while they trickle on.
TEST_F(ServerEdgesTest, ClientsAtTheCapFromManyAddressesLeaveRoomForAnother) {
    auto config = DefaultConfig();
    config["requestSeconds"] = 60;
    Start(config);
    std::vector<std::unique_ptr<RawConnection>> held;
    // Each held one a byte every half second, inside the read time-out (a burst of connections
    // may take seconds to be accepted).
    auto last = std::chrono::steady_clock::now();
    const auto trickle = [&] {
        if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(500)) return;
        last = std::chrono::steady_clock::now();
        for (auto& c : held) c->Send("a");
    };
    for (int address = 2; address < 7; ++address) {
        for (int i = 0; i < 16; ++i) {
            held.push_back(std::make_unique<RawConnection>(server->Port(),
                                                           "127.0.0." + std::to_string(address)));
            ASSERT_TRUE(held.back()->Send("GET /AI/GetTs HTTP/1.1\r\nX-Pad: "));
            trickle();
        }
    }
    RawConnection newcomer(server->Port(), "127.0.0.9");
    ASSERT_TRUE(newcomer.Send("GET /AI/GetTs HTTP/1.1\r\nHost: x\r\n\r\n"));
    for (int tick = 0; tick < 80 && !newcomer.Answered(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        trickle();
    }
    EXPECT_NE(newcomer.Read(100, "}").find("\"code\":0"), std::string::npos)
        << "the newcomer waited behind the held connections";
    size_t cut = 0;
    for (auto& c : held) cut += c->Answered() ? 1 : 0;
    EXPECT_EQ(cut, 0u) << "held connections were cut early, so the check above proves nothing";
}

}  // namespace
