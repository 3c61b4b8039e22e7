/*
 * Calls DesktopHost by method name with a list of arguments and checks the JSON envelope it
 * answers, where a "code" of 0 means success. Further effects are checked where they land: the
 * calendar, state, log and autostart files on disk, the hooks that tests fill with lambdas, and
 * the messages sent to a registered receiver. Those messages wait in a queue until
 * HostMessages::Pump runs, so tests pump before comparing them. Behaviour that depends on the
 * system is steered through environment variables such as PATH, which hold for the whole process.
 */
#include "engine/host/DesktopHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/utsname.h>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/host/HostMessages.h"
#include "engine/host/SystemOpener.h"
#include "tests/engine/host/HostTestSupport.h"
#include "tests/engine/host/IcsInspect.h"

namespace engine {
namespace {

using Args = HostActivity::Args;
using nlohmann::json;

// Gives each test its own folder and an empty message queue. Handlers that tests register capture
// their locals by reference, so the reset in TearDown matters as much as the one in SetUp: no
// handler may outlive its test.
class DesktopHostTest : public test::HostFolderTest {
  protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        HostMessages::Reset();
        Log::SetSink([](Log::Level, std::string_view) {});
    }
    void TearDown() override {
        HostMessages::Reset();
        Log::SetSink({});
        HostFolderTest::TearDown();
    }

    // A call without a reply becomes a JSON null, whose "code" is null too and so never equals 0;
    // a reply that isn't JSON throws from parse and fails the test.
    static json Envelope(DesktopHost& host, std::string_view method, const Args& args = {}) {
        const auto reply = host.Call(method, args);
        if (!reply) return nullptr;
        return json::parse(*reply);
    }
    // Builds the five positional strings AddCalendarEvent takes; numbers travel as text. The
    // advance is in minutes, since "15" comes back from the calendar as an alarm at -900 seconds,
    // and an empty rule makes an event that does not repeat.
    static Args EventArgs(const std::string& title, const std::string& advance = "0",
                          const std::string& rule = "FREQ=DAILY") {
        return {title, std::string("desc"), std::string("1741141800"), advance, rule};
    }
};

TEST_F(DesktopHostTest, CalendarPermissionIsAskedOnceThenGrantedAndRemembered) {
    {
        DesktopHost host(dir);
        // Code 1 here means not granted; asking with HasCalendarPermission must not itself grant
        // anything.
        EXPECT_EQ(Envelope(host, "HasCalendarPermission")["code"], 1);
        EXPECT_EQ(Envelope(host, "AddCalendarEvent", EventArgs("t"))["code"], 1)
            << "no calendar writing before the user allowed it";
        EXPECT_FALSE(std::filesystem::exists(host.CalendarFile()));
        EXPECT_EQ(Envelope(host, "RequestCalendarPermission")["code"], 0);
        EXPECT_EQ(Envelope(host, "HasCalendarPermission")["code"], 0);
    }
    // The first host is gone by now, so the grant can only have come from the state it left in the
    // folder.
    DesktopHost again(dir);
    EXPECT_TRUE(again.CalendarPermission());
    EXPECT_EQ(Envelope(again, "HasCalendarPermission")["code"], 0);
}

TEST_F(DesktopHostTest, AddAndDeleteThroughTheHostLeaveAValidCalendar) {
    DesktopHost host(dir);
    Envelope(host, "RequestCalendarPermission");
    const auto daily = Envelope(host, "AddCalendarEvent", EventArgs("喝水", "15"));
    // A negative advance means no reminder, and INTERVAL=1, being the default, is dropped from the
    // rule that gets written; both show in the checks on this event below.
    const auto weekly = Envelope(host, "AddCalendarEvent",
                                 EventArgs("周会", "-2", "FREQ=WEEKLY;INTERVAL=1;BYDAY=WE"));
    const auto once = Envelope(host, "AddCalendarEvent", EventArgs("看牙", "0", ""));
    ASSERT_EQ(daily["code"], 0);
    ASSERT_EQ(weekly["code"], 0);
    ASSERT_EQ(once["code"], 0);

    // Ids go in one comma-separated string. The -1 and the unknown id match nothing and must
    // neither fail the call nor stop the real one from being deleted.
    const std::string ids = once["data"].get<std::string>() + ",-1,unknown";
    EXPECT_EQ(Envelope(host, "DeleteCalendarEvents", {ids})["code"], 0);

    EXPECT_EQ(host.CalendarFile(), dir / "calendar.ics");
    const auto ics = test::ReadIcs(host.CalendarFile());
    ASSERT_TRUE(ics.parsed);
    EXPECT_EQ(ics.parseErrors, 0);
    // Three events were added and one deleted. This has to hold before the lookups, and both
    // pointers are asserted before they are followed.
    ASSERT_EQ(ics.events.size(), 2u);
    const auto* d = test::FindEvent(ics, daily["data"]);
    const auto* w = test::FindEvent(ics, weekly["data"]);
    ASSERT_TRUE(d && w);
    EXPECT_EQ(d->summary, "喝水");
    EXPECT_EQ(d->description, "desc");
    EXPECT_EQ(d->rrule, "FREQ=DAILY");
    EXPECT_EQ(d->alarmOffsetsSeconds, std::vector<int>{-900});
    EXPECT_EQ(w->rrule, "FREQ=WEEKLY;BYDAY=WE");
    EXPECT_TRUE(w->alarmOffsetsSeconds.empty());
}

TEST_F(DesktopHostTest, BadEventArgumentsAnswerAFailure) {
    DesktopHost host(dir);
    Envelope(host, "RequestCalendarPermission");
    // One bad field per row: a start that is not a number, an advance that is not a number, and a
    // rule that does not parse. These are failures of content, so they come back as an envelope
    // with a reason in "data", unlike the wrong signatures below, which throw.
    const Args cases[] = {
        {std::string("t"), std::string(""), std::string("soon"), std::string("0"), std::string("")},
        {std::string("t"), std::string(""), std::string("1741141800"), std::string("x"),
         std::string("")},
        EventArgs("t", "0", "NOT A RULE"),
    };
    for (const auto& args : cases) {
        const auto reply = Envelope(host, "AddCalendarEvent", args);
        EXPECT_NE(reply["code"], 0);
        EXPECT_FALSE(reply["data"].get<std::string>().empty());
    }
    // A call with the wrong signature fails like a missing Java method: no reply at all.
    EXPECT_THROW(host.Call("AddCalendarEvent", {std::string("only a title")}),
                 std::invalid_argument);
    // The argument's type is part of the signature: the text "true" is not taken for the bool
    // true.
    EXPECT_THROW(host.Call("set_to_quit", {std::string("true")}), std::invalid_argument);
    EXPECT_THROW(host.Call("NoSuchMethod", {}), std::invalid_argument);
}

TEST_F(DesktopHostTest, SystemInfoComesFromTheOsWithTheConfiguredSdk) {
    // The second constructor argument is the sdk value to report, passed on as text; left out, it
    // is "33", as the last check shows.
    DesktopHost host(dir, "23");
    const auto reply = Envelope(host, "GetSystemInfo");
    utsname os{};
    uname(&os);
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"]["release"], os.release);
    EXPECT_EQ(reply["data"]["sdk"], "23");
    EXPECT_FALSE(reply["data"]["model"].get<std::string>().empty());
    DesktopHost byDefault(dir);
    EXPECT_EQ(Envelope(byDefault, "GetSystemInfo")["data"]["sdk"], "33");
}

// The system's opener, played by a script alone on PATH that records what it was given.
class DesktopHostOpenerTest : public DesktopHostTest {
  protected:
    void SetUp() override {
        DesktopHostTest::SetUp();
        // Copied into a string because getenv returns a pointer into the environment, which the
        // setenv below may invalidate.
        _path = std::getenv("PATH") ? std::getenv("PATH") : "";
        std::filesystem::create_directories(dir / "bin");
        // PATH is replaced, not extended, so a real xdg-open on the machine can't be found. For
        // the same reason the scripts name /bin/sh and /bin/sleep by their full paths.
        setenv("PATH", (dir / "bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", _path.c_str(), 1);
        DesktopHostTest::TearDown();
    }
    // An xdg-open that runs `body` after noting its argument.
    void Opener(const std::string& body) const {
        const auto script = dir / "bin" / "xdg-open";
        // Appends one line per run, so the file lists each path the host tried, in order, even
        // when the body then exits with a failure.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << Opened().string() << "'\n"
                              << body << "\n";
        // A file made by ofstream has no execute bit, and without one the script could not be
        // started as a program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::filesystem::path Opened() const { return dir / "opened.txt"; }
    // A file that was never written reads as an empty string, which is what the case without an
    // opener expects.
    std::string OpenedText() const {
        std::ifstream in(Opened());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string _path;
};

TEST_F(DesktopHostOpenerTest, APackageGoesToTheInstallerOrItsFolderIsShownNeverRun) {
    const auto package = dir / "kelto_new.deb";
    std::ofstream(package) << "#!/bin/sh\ntouch " << (dir / "ran").string() << "\n";
    std::filesystem::permissions(package, std::filesystem::perms::owner_all);
    struct Case {
        const char* opener;  // nullptr: none on PATH
        const char* data;
        std::string opened;
    };
    const std::string file = package.string() + "\n";
    const std::string both = file + dir.string() + "\n";
    // Walks down the fallbacks. An opener that takes the package gives "installer" after one try.
    // One that takes only folders refuses the package with 3 and then accepts its folder, giving
    // "folder" with both paths noted. One that refuses everything has been tried twice and gives
    // "saved", as does having no opener, where nothing is noted. All four answer code 0, because
    // the package is still on disk.
    const Case cases[] = {
        {"exit 0", "installer", file},
        {"[ -d \"$1\" ] && exit 0; exit 3", "folder", both},
        {"exit 4", "saved", both},
        {nullptr, "saved", ""},
    };
    for (const Case& c : cases) {
        // The script appends and outlives its round, so both the record and the script have to go;
        // otherwise the last case would still find the opener of the one before.
        std::filesystem::remove(Opened());
        std::filesystem::remove(dir / "bin" / "xdg-open");
        if (c.opener) Opener(c.opener);
        DesktopHost host(dir);
        const auto reply = Envelope(host, "InstallApk", {package.string()});
        EXPECT_EQ(reply["code"], 0) << (c.opener ? c.opener : "no opener");
        EXPECT_EQ(reply["data"], c.data) << (c.opener ? c.opener : "no opener");
        EXPECT_EQ(OpenedText(), c.opened) << (c.opener ? c.opener : "no opener");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "ran")) << "the package itself never runs";

    DesktopHost host(dir);
    const auto missing = Envelope(host, "InstallApk", {(dir / "gone.deb").string()});
    EXPECT_NE(missing["code"], 0);
    // The reason must say that the file does not exist, in the language shown to the user.
    EXPECT_NE(missing["data"].get<std::string>().find("不存在"), std::string::npos);
}

TEST_F(DesktopHostOpenerTest, AnOpenerStillRunningHasTakenIt) {
    // The installer's window is up, waiting on the user: taken, not waited for (waiting would
    // see the failing end).
    Opener("/bin/sleep 3; exit 1");
    // The second argument limits the wait. The script is still asleep when 0.2 runs out, so its
    // later exit code 1 is never seen and the answer is true; below, the script ends well within 2
    // and its failure counts.
    EXPECT_TRUE(SystemOpener::Open(dir, 0.2));
    Opener("exit 1");
    EXPECT_FALSE(SystemOpener::Open(dir, 2));
}

TEST(DesktopHostInstalled, TheCopyIsToldByWhereItRunsFrom) {
    const kelto::testing::TempDir prefix;
    const auto root = prefix.Path();
    // Three layouts: resources with an installed-from marker, resources alone, and a bin folder
    // with no share beside it. The program files themselves are never created, so the answer has
    // to come from the path and what stands next to its bin folder.
    std::filesystem::create_directories(root / "deb/share/kelto/resources");
    std::ofstream(root / "deb/share/kelto/installed-from") << "deb\n";
    std::filesystem::create_directories(root / "local/share/kelto/resources");
    std::filesystem::create_directories(root / "build/bin");
    struct Case {
        const char* program;
        DesktopHost::Installed installed;
    };
    // For deb/bin/kelto the deciding files are under deb/share/kelto. The marker separates Package
    // from Prefix, and the missing resources make the third a BuildTree.
    for (const Case c : {Case{"deb/bin/kelto", DesktopHost::Installed::Package},
                         Case{"local/bin/kelto", DesktopHost::Installed::Prefix},
                         Case{"build/bin/kelto", DesktopHost::Installed::BuildTree}}) {
        EXPECT_EQ(DesktopHost::InstalledAs(root / c.program), c.installed) << c.program;
    }
}

TEST_F(DesktopHostTest, InputPopupSendsTheTypedTextToTheReceiver) {
    DesktopHost host(dir);
    std::vector<std::string> got;
    HostMessages::Register(host.Receiver(), [&](const std::string& m, const std::string& t) {
        got.push_back(m + ":" + t);
    });
    std::vector<std::pair<int, std::string>> asked;
    std::vector<std::function<void(const std::string&)>> pending;
    // Keeps each completion callback instead of calling it, as a real pop-up would that stays open
    // while the user types. That lets the test answer the two requests in the opposite order.
    host.OnInputRequest = [&](int id, const std::string& text, auto done) {
        asked.emplace_back(id, text);
        pending.push_back(std::move(done));
    };

    EXPECT_EQ(Envelope(host, "OpenInputPopupWindow", {int32_t{1}, std::string("旧标题")})["code"],
              0);
    EXPECT_EQ(Envelope(host, "OpenInputPopupWindow", {int32_t{2}, std::string("")})["code"], 0);
    // Id 7 is refused before the hook is reached, which is why only two requests are recorded
    // below.
    EXPECT_NE(Envelope(host, "OpenInputPopupWindow", {int32_t{7}, std::string("")})["code"], 0);
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{1, "旧标题"}, {2, ""}}));

    // Index 1 is the request with id 2. Its text must arrive as FeedBackMsg and that of id 1 as
    // updatInputMsg, so each callback has to remember its own id; the messages come in the order
    // of the answers, not of the requests.
    pending[1]("界面很好看");
    pending[0]("周五开会");
    EXPECT_TRUE(got.empty()) << "delivered on the next pump, not inside the pop-up";
    HostMessages::Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"FeedBackMsg:界面很好看", "updatInputMsg:周五开会"}));
}

TEST_F(DesktopHostTest, WithoutAPopupHookTheInputCallFails) {
    DesktopHost host(dir);
    // With OnInputRequest unset there is nobody to ask, and the app must learn so from the code
    // instead of waiting for text that never comes.
    EXPECT_NE(Envelope(host, "OpenInputPopupWindow", {int32_t{1}, std::string("")})["code"], 0);
}

TEST_F(DesktopHostTest, VibrateQuitAndBackKeyGoThroughTheHooks) {
    DesktopHost host(dir);
    int vibratedMs = 0, quits = 0;
    host.OnVibrate = [&](int ms) { vibratedMs = ms; };
    host.OnQuit = [&] { ++quits; };

    // The call carries no duration, so the host has to choose one above zero itself.
    Envelope(host, "Vibrate");
    EXPECT_GT(vibratedMs, 0);

    EXPECT_FALSE(host.ConsumeBackKey()) << "the app handles back until it arms quitting";
    Envelope(host, "set_to_quit", {true});
    // Passing false withdraws the arming, so the next back key is left to the app again.
    Envelope(host, "set_to_quit", {false});
    EXPECT_FALSE(host.ConsumeBackKey());
    Envelope(host, "set_to_quit", {true});
    // While armed, one back key is both consumed and turned into a single OnQuit; the Exit call
    // further down reaches the same hook and brings the count to 2.
    EXPECT_TRUE(host.ConsumeBackKey());
    EXPECT_EQ(quits, 1);

    Envelope(host, "Exit");
    EXPECT_EQ(quits, 2);
}

TEST_F(DesktopHostTest, WithoutACompanionWindowTheWallpaperIsReportedOff) {
    DesktopHost host(dir);
    std::vector<std::string> got;
    HostMessages::Register(host.Receiver(),
                           [&](const std::string& m, const std::string&) { got.push_back(m); });
    host.OnOpenCompanion = [] { return false; };  // no X11 here
    // A hook that returns false is a failed opening: the call fails and OnLWPclosed is still sent,
    // so the app does not go on showing the wallpaper as on. RemoveLivePaper with nothing open
    // succeeds and sends it once more, hence the two messages.
    EXPECT_NE(Envelope(host, "SsetLivePaper")["code"], 0);
    EXPECT_FALSE(host.CompanionOpen());
    EXPECT_EQ(Envelope(host, "RemoveLivePaper", {false})["code"], 0);
    HostMessages::Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"OnLWPclosed", "OnLWPclosed"}));
}

// The desktop's wallpaper is the companion window: opened, the host says so and hides the home
// controls; closed (by the app's button or her own menu), it shows them and says it is off.
TEST_F(DesktopHostTest, CompanionIsTheWallpaperAndTellsTheAppInOrder) {
    DesktopHost host(dir);
    host.SetLog(dir / "host.jsonl");
    std::vector<std::string> got;
    HostMessages::Register(host.Receiver(), [&](const std::string& m, const std::string& t) {
        got.push_back(t.empty() ? m : m + " " + t);
    });
    int opened = 0, closed = 0;
    // Counts the openings and, since the count is at least 1 after the increment, reports success
    // each time.
    host.OnOpenCompanion = [&] { return ++opened > 0; };
    host.OnCloseCompanion = [&] { ++closed; };

    EXPECT_EQ(Envelope(host, "SsetLivePaper")["code"], 0);
    // A repeated request succeeds and sends the two opening messages again, but must not call the
    // hook a second time.
    EXPECT_EQ(Envelope(host, "SsetLivePaper")["code"], 0) << "asked again while she is out";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Envelope(host, "RemoveLivePaper", {false})["code"], 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Envelope(host, "SsetLivePaper")["code"], 0);
    host.CloseCompanion();  // her menu's 打开青岚
    // Closing when nothing is open does nothing: no hook call and no messages, so closed stays at
    // 2, one from RemoveLivePaper and one from the line above.
    host.CloseCompanion();  // nothing more to close
    EXPECT_EQ(closed, 2);
    HostMessages::Pump();
    const std::vector<std::string> open{"OnLWPopened", "hideHomeUI"};
    const std::vector<std::string> close{"showHomeUI", "OnLWPclosed"};
    std::vector<std::string> expected;
    // One part per step that sent something: open, the repeated open, close through the app, open,
    // close through the host. The second CloseCompanion adds none.
    for (const auto* part : {&open, &open, &close, &open, &close}) {
        expected.insert(expected.end(), part->begin(), part->end());
    }
    EXPECT_EQ(got, expected);

    // The log has the calls and, after each, what the host answered with.
    std::ifstream in(dir / "host.jsonl");
    std::vector<std::string> log;
    // Each line of the log is a JSON object of its own; one with a "method" is a call from the
    // app, the rest are messages from the host.
    for (std::string line; std::getline(in, line);) {
        const auto j = json::parse(line);
        log.push_back(j.contains("method") ? "call " + j["method"].get<std::string>()
                                           : j["message"].get<std::string>());
    }
    // The messages stand right after their call although Pump ran only after the last one, so they
    // are logged when sent, not when delivered.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"call SsetLivePaper", "OnLWPopened", "hideHomeUI"}));
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), close);
}

TEST_F(DesktopHostTest, CompanionMenuMutesAndUnmutesThroughTheAppsVoiceMessage) {
    DesktopHost host(dir);
    std::vector<std::string> got;
    HostMessages::Register(host.Receiver(), [&](const std::string& m, const std::string& t) {
        got.push_back(m + "(" + t + ")");
    });
    // Fetches a new menu on each use, because the texts are made from the current state and an
    // older copy would keep its old wording.
    const auto line = [&](size_t i) { return host.CompanionMenu().at(i); };
    EXPECT_EQ(line(0).text, "打开青岚");
    EXPECT_EQ(line(1).text, "静音");
    EXPECT_EQ(line(4).text, "退出");
    line(1).action();
    EXPECT_EQ(line(1).text, "取消静音");
    line(1).action();
    EXPECT_EQ(line(1).text, "静音");
    HostMessages::Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"setQinglanAudio()", "setQinglanAudio(1)"}))
        << "an empty text mutes, any other gives the voice switch back its say";
    int quits = 0;
    host.OnQuit = [&] { ++quits; };
    line(4).action();
    EXPECT_EQ(quits, 1);
}

// At log-in she comes back one way: on the desktop, or in the background (the tray only). The
// session's one entry holds the choice; each line's tick shows which it is.
TEST_F(DesktopHostTest, SheStartsWithTheSessionOnTheDesktopOrInTheBackgroundNotBoth) {
    // Set before the host exists, so that the entry is written under the test folder and the
    // autostart folder of whoever runs the tests is left alone.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    DesktopHost host(dir);
    const auto entry = dir / "config" / "autostart" / "kelto.desktop";
    const auto texts = [&host] {
        const auto menu = host.CompanionMenu();
        return std::vector<std::string>{menu.at(2).text, menu.at(3).text};
    };
    // Returns what follows the first space of the Exec line, which is the flag given to the
    // program, or "(none)" when the file or the line is missing.
    const auto exec = [&entry] {
        std::ifstream in(entry);
        std::string line;
        while (std::getline(in, line)) {
            if (line.starts_with("Exec=")) return line.substr(line.find(' ') + 1);
        }
        return std::string("(none)");
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"开机时出现", "开机时在后台运行"}));
    host.CompanionMenu().at(3).action();
    EXPECT_EQ(exec(), "--background");
    EXPECT_TRUE(host.BackgroundAutostart().Enabled());
    EXPECT_EQ(texts(), (std::vector<std::string>{"开机时出现", "开机时在后台运行 ✓"}));
    // Choosing the other line rewrites the same file, so the flag changes from --background to
    // --desktop-companion and the tick moves with it.
    host.CompanionMenu().at(2).action();
    EXPECT_EQ(exec(), "--desktop-companion");
    EXPECT_FALSE(host.BackgroundAutostart().Enabled());
    EXPECT_EQ(texts(), (std::vector<std::string>{"开机时出现 ✓", "开机时在后台运行"}));
    // Taking back the one that is not chosen leaves the other alone.
    host.BackgroundAutostart().SetEnabled(false);
    EXPECT_EQ(exec(), "--desktop-companion");
    // Choosing the ticked line again turns it off. No choice is left then, so the entry itself is
    // deleted, not just emptied.
    host.CompanionMenu().at(2).action();
    EXPECT_FALSE(std::filesystem::exists(entry));
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(DesktopHostTest, SessionStartEntryIsWrittenAndRemovedInTheAutostartFolder) {
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    DesktopHost host(dir);
    const auto entry = dir / "config" / "autostart" / "kelto.desktop";
    EXPECT_EQ(host.CompanionAutostart().File(), entry);
    EXPECT_EQ(host.CompanionMenu().at(2).text, "开机时出现");
    host.CompanionMenu().at(2).action();
    ASSERT_TRUE(std::filesystem::exists(entry));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    // The leading space and the line break pin the flag down as a whole argument at the end of its
    // line.
    EXPECT_NE(text.find(" --desktop-companion\n"), std::string::npos) << text;
    EXPECT_EQ(host.CompanionMenu().at(2).text, "开机时出现 ✓");
    host.CompanionMenu().at(2).action();
    EXPECT_FALSE(std::filesystem::exists(entry));
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(DesktopHostTest, NoMicrophoneWhenAudioCannotStart) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Saved as a copy, since setenv may invalidate what old points to; afterwards old is only
    // compared with null. That comparison tells a variable that was unset from one that was empty,
    // so each is put back as it was.
    const std::string saved = old ? old : "";
    // SDL takes its audio driver from this variable, so an unknown name makes audio fail to start
    // on any machine, even one with a microphone.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DesktopHost host(dir);
    EXPECT_FALSE(host.HasMicrophone());
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST_F(DesktopHostTest, AnUnreadableStateFileMeansNotYetAsked) {
    // Broken JSON where the host keeps its state must read as no permission, not make the
    // constructor throw.
    std::ofstream(dir / "host.json") << "{broken";
    DesktopHost host(dir);
    EXPECT_FALSE(host.CalendarPermission());
    Envelope(host, "RequestCalendarPermission");
    // A second host on the same folder sees the grant while the first is still alive, so the
    // request itself replaced the broken file and did not leave that to the destructor.
    EXPECT_TRUE(DesktopHost(dir).CalendarPermission());
}

}  // namespace
}  // namespace engine
