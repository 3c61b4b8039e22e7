/*
 * Tests schedule syncing over CalDAV against a live Radicale server on loopback. The Radicale
 * class starts and stops the server, the fixture runs the tool on the data folders mine and other,
 * and Phone runs a Python script that acts as a second client. A typical test calls Setup, adds
 * items, syncs, and compares Agenda with what the phone lists. Setup has to succeed before the
 * first Sync; its settings file serves both folders, while each folder keeps its own sync.json.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "tests/src/datatool/DataToolFixture.h"

// POSIX leaves it to the program to declare this. It is handed to the spawned server so that it
// runs in the test's environment.
extern char** environ;

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "ana";
constexpr const char* kPassword = "s3cret-pass";

// The port in the zeroed address is 0, which makes the kernel pick a free one; getsockname then
// reads it back. The socket is closed so that the server can bind the port itself.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

// A bare TCP connect shows that something is listening. It involves no TLS handshake, so it serves
// for both kinds of server.
bool Answers(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// The line goes through a shell, so callers quote their paths. A non-zero exit marks the test as
// failed but doesn't stop it, and the output is still returned.
std::string Shell(const std::string& line) {
    std::string out;
    FILE* p = popen(line.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(p), 0) << line << "\n" << out;
    return out;
}

// Debian's radicale on a loopback port of its own, with htpasswd (bcrypt) authentication and
// a storage folder of the test's; over TLS with a self-signed certificate (cert.pem) if asked.
class Radicale {
  public:
    explicit Radicale(const fs::path& dir, bool tls = false) : _port(FreePort()), _tls(tls) {
        fs::create_directories(dir);
        // -B stores a bcrypt hash, which must agree with the encryption named in the server's
        // options below; -c creates the file and -b takes the password from the command line.
        Shell("htpasswd -B -c -b '" + (dir / "users").string() + "' " + kUser + " " + kPassword +
              " 2>/dev/null");
        const std::string hosts = "127.0.0.1:" + std::to_string(_port);
        const std::string users = (dir / "users").string();
        const std::string storage = (dir / "collections").string();
        const std::string log = (dir / "radicale.log").string();
        // With an --auth-delay of 0 a refused login is answered without a pause, which keeps the
        // wrong-password tests quick.
        std::vector<std::string> words = {"radicale", "--server-hosts", hosts, "--auth-type",
                                          "htpasswd", "--auth-htpasswd-filename", users,
                                          "--auth-htpasswd-encryption", "bcrypt",
                                          "--storage-filesystem-folder", storage,
                                          "--auth-delay", "0", "--logging-level", "warning"};
        if (tls) {
            const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
            // -nodes leaves the key without a passphrase, so the server can start unattended. The
            // certificate is made anew for each TLS server, so two days of validity are plenty.
            Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" +
                  key + "' -out '" + cert + "' 2>/dev/null");
            words.insert(words.end(), {"--ssl", "True", "--certificate", cert, "--key", key});
        }
        // The pointers lead into the strings of words, so words must be complete before this loop
        // and stay unchanged until the spawn. That is why the TLS options are added above.
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order counts: descriptor 1 is opened on the log first, then 2 becomes a copy of it.
        // The other way round, standard error would keep going to the old standard output.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawnp returns an error number directly, with 0 for success; errno isn't the thing
        // to look at.
        EXPECT_EQ(posix_spawnp(&_pid, "radicale", &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The server needs a moment before it listens. 200 tries with 50 ms between them give it
        // about ten seconds, after which the check below fails and prints its log.
        for (int i = 0; i < 200 && !Answers(_port); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(Answers(_port)) << engine::ReadFileBytes(log);
    }
    // Waiting after the signal reaps the child and makes sure it has ended before the fixture's
    // other members, such as the folder it writes to, are destroyed.
    ~Radicale() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    // Ends in a slash, so a test can append a path such as "ana/" directly.
    std::string Url() const {
        return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + "/";
    }

  private:
    int _port = 0;
    bool _tls = false;
    pid_t _pid = 0;
};

// The schedule in two places, the app's data folders and a phone, through one real server.
class SyncCommandTest : public DataToolFixture {
  protected:
    Result Setup(const fs::path& data, const std::string& password = kPassword) {
        return SetupAt(server.Url(), data, {}, password);
    }
    // The password goes in on standard input as a line of its own, not among the words. Extra
    // options such as --trust come in through more. GameInfo is reset after each direct RunTool
    // call here; keep to that in new ones.
    Result SetupAt(const std::string& url, const fs::path& data,
                   const std::vector<std::string>& more, const std::string& password = kPassword) {
        std::vector<std::string> words = {"sync",       "--settings", settings.string(),
                                          "--data-dir", data.string(), "--setup",
                                          url,          "--user",      kUser};
        words.insert(words.end(), more.begin(), more.end());
        Result r = RunTool(words, password + "\n");
        GameInfo::Reset();
        return r;
    }
    // Insists on success. A test that expects a refused sync calls Tool itself.
    Result Sync(const fs::path& data) {
        Result r = Tool(data, {"sync"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    // The command is pasted in unquoted, so the shell splits "rename uid title" into three
    // arguments. Titles used here must therefore hold no spaces or shell characters. 青岚 is the
    // calendar name that setup reports.
    std::string Phone(const std::string& command) {
        return Shell("/usr/bin/python3 '" + std::string(KELTO_PHONE) + "' '" + server.Url() + "' " +
                     kUser + " " + kPassword + " 青岚 " + command);
    }
    std::string Agenda(const fs::path& data) {
        return Tool(data, {"agenda", "--from", "2025-03-01", "--days", "31"}).out;
    }
    // Returns the first output line, the new item's id, which the delete and done commands take.
    std::string Add(const fs::path& data, const std::string& title, const std::string& at) {
        const Result r = Tool(data, {"add", title, "--at", at});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }

    kelto::testing::ScopedTimeZone zone;
    // googletest builds a new fixture for each test, so each one gets its own server with empty
    // storage.
    Radicale server{dir.Path()};
    const fs::path mine = dir.Path() / "mine";
    const fs::path other = dir.Path() / "other";
};

TEST_F(SyncCommandTest, SetupFindsOrMakesTheCalendarAndKeepsThePasswordToItself) {
    // The wrong password is tried first on purpose: the next setup still says "made", so the
    // refused one created no calendar.
    const Result wrong = Setup(mine, "not-it");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("wrong user name or password"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find("not-it"), std::string::npos) << wrong.err;

    const Result made = Setup(mine);
    ASSERT_EQ(made.status, 0) << made.err;
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(made.out.rfind("made\t青岚\t" + server.Url() + "ana/", 0), 0u) << made.out;
    const Result found = Setup(mine);
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out.rfind("found\t青岚\t", 0), 0u) << found.out;
    // The last column is the same both times, so the second setup took up the existing calendar
    // and made no other.
    EXPECT_EQ(found.out.substr(found.out.rfind('\t')), made.out.substr(made.out.rfind('\t')));

    struct stat info {};
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    // The mask keeps the permission bits. The file holds the password, so only its owner may read
    // or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Setup talks to the server but doesn't count as a sync.
    const Result status = Tool(mine, {"sync", "--status"});
    EXPECT_NE(status.out.find("last sync\tnever"), std::string::npos) << status.out;
    EXPECT_EQ(status.out.find(kPassword), std::string::npos) << status.out;
    // Nobody listens on port 9: the answer says so.
    const Result offline = RunTool({"sync", "--settings", settings.string(), "--data-dir",
                                    mine.string(), "--setup", "http://127.0.0.1:9/", "--user",
                                    kUser},
                                   std::string(kPassword) + "\n");
    GameInfo::Reset();
    EXPECT_EQ(offline.status, 1);
    EXPECT_NE(offline.err.find("cannot reach the server"), std::string::npos) << offline.err;
}

// An item made here appears for the phone; an event the phone adds, renames, moves and
// deletes comes back each time; a sync with nothing new sends and takes nothing.
TEST_F(SyncCommandTest, ItemsAndPhoneEventsTravelBothWays) {
    ASSERT_EQ(Setup(mine).status, 0);
    const std::string report = Add(mine, "交报告", "2025-03-05T09:30");
    Add(mine, "周会", "2025-03-03T10:00");
    const Result first = Sync(mine);
    EXPECT_NE(first.out.find("sent\t2 added\t0 changed\t0 deleted"), std::string::npos) << first.out;
    const std::string phone = Phone("list");
    EXPECT_NE(phone.find("\t2025-03-05T09:30\t交报告\n"), std::string::npos) << phone;
    EXPECT_NE(phone.find("\t2025-03-03T10:00\t周会\n"), std::string::npos) << phone;

    Phone("add from-phone 20250307T180000 买菜");
    EXPECT_NE(Sync(mine).out.find("received\t1 added"), std::string::npos);
    EXPECT_NE(Agenda(mine).find("2025-03-07\t18:00\t买菜\t0\topen"), std::string::npos);
    // Two edits to one event between syncs arrive as a single change, because the sync sees only
    // the state the event ended in.
    Phone("rename from-phone 买水果");
    Phone("move from-phone 20250308T190000");
    EXPECT_NE(Sync(mine).out.find("received\t0 added\t1 changed"), std::string::npos);
    const std::string moved = Agenda(mine);
    EXPECT_NE(moved.find("2025-03-08\t19:00\t买水果\t0\topen"), std::string::npos) << moved;
    // The old title must be gone: the event was changed in place and not added a second time.
    EXPECT_EQ(moved.find("买菜"), std::string::npos) << moved;

    // One deletion on each side before a single sync: each is counted in its own direction and
    // neither hides the other.
    Phone("delete from-phone");
    ASSERT_EQ(Tool(mine, {"delete", report}).status, 0);
    const Result both = Sync(mine);
    EXPECT_NE(both.out.find("sent\t0 added\t0 changed\t1 deleted"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("received\t0 added\t0 changed\t1 deleted"), std::string::npos)
        << both.out;
    EXPECT_EQ(Agenda(mine), "2025-03-03\t10:00\t周会\t0\topen\n");
    EXPECT_EQ(Phone("list").find("交报告"), std::string::npos);

    // Nothing has changed since, so a count above zero would mean that a sync reports its own
    // work, such as the deletions just made, as news.
    const Result quiet = Sync(mine);
    EXPECT_NE(quiet.out.find("sent\t0 added\t0 changed\t0 deleted\nreceived\t0 added\t0 changed\t0 deleted"),
              std::string::npos)
        << quiet.out;
    EXPECT_NE(Tool(mine, {"sync", "--status"}).out.find("result\tok"), std::string::npos);
}

// Two data folders syncing through one server end up with the same schedule, and a sync that
// lost its memory of what it sent doubles nothing.
TEST_F(SyncCommandTest, TwoDevicesConvergeAndNothingIsDoubled) {
    ASSERT_EQ(Setup(mine).status, 0);
    Add(mine, "交报告", "2025-03-05T09:30");
    // The order matters: mine uploads before other downloads, then other uploads its own item
    // before mine fetches it. The folder other needs no setup of its own.
    Sync(mine);
    Sync(other);
    Add(other, "看牙", "2025-03-06T15:00");
    Sync(other);
    Sync(mine);
    const std::string agenda = Agenda(mine);
    EXPECT_EQ(agenda,
              "2025-03-05\t09:30\t交报告\t0\topen\n2025-03-06\t15:00\t看牙\t0\topen\n");
    EXPECT_EQ(Agenda(other), agenda);

    // Without sync.json a folder no longer knows which items are already on the server. The sync
    // has to recognise them there, where plain uploading would double them.
    for (const fs::path& data : {mine, other}) {
        fs::remove(data / "sync.json");
        Sync(data);
    }
    EXPECT_EQ(Agenda(mine), agenda);
    EXPECT_EQ(Agenda(other), agenda);
    const std::string phone = Phone("list");
    // The phone prints one line per event, so counting line breaks counts events.
    EXPECT_EQ(std::count(phone.begin(), phone.end(), '\n'), 2) << phone;
}

// The UID the phone shows for the event of this title.
std::string UidIn(const std::string& list, const std::string& title) {
    // Each line is UID, time and title, parted by tabs. Searching for the title with its tab and
    // line break matches the whole last field, so 报告 would not match 交报告. From there the code goes
    // back to the previous line break, or to the start of the text for the first line, and returns
    // what stands before the first tab. The result is empty if no event has the title.
    const auto line = list.find("\t" + title + "\n");
    if (line == std::string::npos) return "";
    const auto start = list.rfind('\n', line);
    const auto from = start == std::string::npos ? 0 : start + 1;
    return list.substr(from, list.find('\t', from) - from);
}

// Changed on both sides between two syncs: each side's change is kept, and both sides agree.
TEST_F(SyncCommandTest, AConflictKeepsBothChanges) {
    ASSERT_EQ(Setup(mine).status, 0);
    const std::string id = Add(mine, "交报告", "2025-03-05T09:30");
    Sync(mine);
    const std::string uid = UidIn(Phone("list"), "交报告");
    // Stops here because the phone commands below need a UID; with an empty one the title would
    // slip into its place.
    ASSERT_FALSE(uid.empty());
    // The two sides change different parts of one item, its state here and its title there, so
    // both can be kept in a single item.
    ASSERT_EQ(Tool(mine, {"done", id}).status, 0);
    Phone("rename " + uid + " 交周报");
    Sync(mine);
    EXPECT_EQ(Agenda(mine), "2025-03-05\t09:30\t交周报\t0\tdone\n");
    const std::string onServer = Phone("show " + uid);
    // The merged item must also reach the server: the new title together with the done mark, which
    // travels as a non-standard X- property.
    EXPECT_NE(onServer.find("SUMMARY:交周报"), std::string::npos) << onServer;
    EXPECT_NE(onServer.find("X-KELTO-DONE"), std::string::npos) << onServer;
    // And nothing more comes of it.
    EXPECT_NE(Sync(mine).out.find("sent\t0 added\t0 changed\t0 deleted\nreceived\t0 added\t0 changed\t0 deleted"),
              std::string::npos);
}

// Deleted on one side, changed on the other: the change is kept on both.
TEST_F(SyncCommandTest, AChangeOutlivesADeleteOnTheOtherSide) {
    ASSERT_EQ(Setup(mine).status, 0);
    const std::string report = Add(mine, "交报告", "2025-03-05T09:30");
    const std::string dentist = Add(mine, "看牙", "2025-03-06T15:00");
    Sync(mine);
    // Listed before the changes, since the UIDs are looked up by the original titles.
    const std::string list = Phone("list");
    ASSERT_EQ(Tool(mine, {"delete", report}).status, 0);
    Phone("rename " + UidIn(list, "交报告") + " 交周报");
    Phone("delete " + UidIn(list, "看牙"));
    ASSERT_EQ(Tool(mine, {"done", dentist}).status, 0);
    Sync(mine);
    // Each item was deleted on one side only: the report returns here under its new title, and the
    // dentist item returns to the phone.
    EXPECT_EQ(Agenda(mine),
              "2025-03-05\t09:30\t交周报\t0\topen\n2025-03-06\t15:00\t看牙\t0\tdone\n");
    const std::string after = Phone("list");
    EXPECT_FALSE(UidIn(after, "交周报").empty()) << after;
    EXPECT_FALSE(UidIn(after, "看牙").empty()) << after;
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2) << after;
}

// A server that refuses a sync (here: a password changed behind it) leaves everything as it was,
// the password out of the message; the next sync that gets through catches up.
TEST_F(SyncCommandTest, ARefusedSyncChangesNothingAndTheNextCatchesUp) {
    ASSERT_EQ(Setup(mine).status, 0);
    Add(mine, "交报告", "2025-03-05T09:30");
    Sync(mine);
    // This item is still unsent when the refusal comes, so it shows what the later sync has to
    // catch up on.
    Add(mine, "看牙", "2025-03-06T15:00");
    const std::string kept = engine::ReadFileBytes(settings);
    // The settings file is edited directly, because a setup with the wrong password would be
    // refused itself. The original bytes are kept for putting back.
    auto doc = nlohmann::json::parse(kept);
    doc["CALDAV_PASSWORD"] = "changed-elsewhere";
    engine::WriteFileAtomically(settings, doc.dump(), false);
    const Result refused = Tool(mine, {"sync"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("wrong user name or password"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("changed-elsewhere"), std::string::npos) << refused.err;
    // The status is a separate command, so the failed result must have been recorded and not just
    // printed.
    EXPECT_NE(Tool(mine, {"sync", "--status"}).out.find("result\twrong user name"), std::string::npos);

    engine::WriteFileAtomically(settings, kept, false);
    // One added, not two: the first item was sent before the refusal and doesn't go again.
    EXPECT_NE(Sync(mine).out.find("sent\t1 added"), std::string::npos);
    const std::string phone = Phone("list");
    EXPECT_EQ(std::count(phone.begin(), phone.end(), '\n'), 2) << phone;
}

// A server whose certificate no authority signed is used only once its key is trusted, and then
// only while it shows that key.
TEST_F(SyncCommandTest, ASelfSignedServerIsUsedOnlyWithItsKeyTrusted) {
    const fs::path folder = dir.Path() / "tls";
    // Runs beside the fixture's plain server, with its own port and storage.
    Radicale tls(folder, true);
    // The key is written as a SHA-256 digest of the DER public key in base64. It covers the key
    // and not the certificate, so a new certificate with the same key would give the same text. -A
    // keeps the base64 on one line, with no line break to upset the comparison.
    const std::string key =
        "sha256//" + Shell("openssl x509 -in '" + (folder / "cert.pem").string() +
                           "' -pubkey -noout | openssl pkey -pubin -outform der | "
                           "openssl dgst -sha256 -binary | openssl base64 -A");
    const Result untrusted = SetupAt(tls.Url(), mine, {});
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_NE(untrusted.err.find("certificate is not trusted"), std::string::npos) << untrusted.err;
    // The refusal has to print the option in full, ready to be used in the next setup.
    EXPECT_NE(untrusted.err.find("--trust " + key), std::string::npos) << key << "\n" << untrusted.err;

    // A 32-byte digest takes 44 base64 characters, the last a "=". This one has the right length
    // and form, so it is refused for not matching and not for being malformed.
    const std::string otherKey = "sha256//" + std::string(43, 'A') + "=";
    const Result wrong = SetupAt(tls.Url(), mine, {"--trust", otherKey});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("not the one trusted"), std::string::npos) << wrong.err;

    const Result trusted = SetupAt(tls.Url(), mine, {"--trust", key});
    ASSERT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_EQ(trusted.out.rfind("made\t青岚\t" + tls.Url(), 0), 0u) << trusted.out;
    Add(mine, "交报告", "2025-03-05T09:30");
    // Sync is given no --trust, so the key accepted at setup must have been saved with the
    // settings.
    EXPECT_NE(Sync(mine).out.find("sent\t1 added"), std::string::npos);
}

}  // namespace
}  // namespace KeltoProject::DataTool
