#include "engine/shell/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "TestScene.h"
#include "engine/base/Component.h"
#include "engine/base/DateTime.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/shell/Shell.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Shows the wall-clock time every frame, so a script can see the virtual clock move.
class ClockLabel : public Component {
  public:
    explicit ClockLabel(ui::Node& node) : _node(node) {}
    // The Text component must be on the node before the first Update, since the result of Get is
    // used unchecked. The format drops fractions, so 10:31:30.5 still reads 10:31:30.
    void Update() override { _node.Get<ui::Text>()->SetText(DateTime::Now().ToString("HH:mm:ss")); }

  private:
    ui::Node& _node;
};

class HeadlessRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // leftovers under a reused id are removed first.
        dir = fs::temp_directory_path() / ("kelto-headless-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `script` headless on the test page; returns the exit code, keeps stderr.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before RunShell starts.
        std::ofstream(dir / "test.script") << script;
        std::vector<std::string> args{"--headless",
                                      "--script",
                                      (dir / "test.script").string(),
                                      "--snapshot-dir",
                                      (dir / "out").string(),
                                      "--size",
                                      "540x1170",
                                      "--clock",
                                      "virtual",
                                      "--now",
                                      "2025-03-05T10:30:00"};
        args.insert(args.end(), extra.begin(), extra.end());
        ::testing::internal::CaptureStderr();
        const int code = RunShell(ShellOptions::Parse(args), [&](Shell& shell) {
            page.Build(shell.GetCanvas());
            auto& clock =
                page.page->Add("Clock").Anchor({0.5f, 0.5f}).Pos({0, 300}).Size({600, 100});
            clock.Text("", ui::TextStyle{}.Size(40));
            shell.GetScene().Add<ClockLabel>(clock);
            // Hooked up only on request, because another test expects a host line to fail when
            // there is no handler.
            if (withHost) {
                shell.hooks.OnHostMessage = [this](const std::string& method,
                                                   const std::string& text) {
                    page.title->Get<ui::Text>()->SetText(method + ":" + text);
                };
            }
            shell.GetCanvas().Events().OnKey = [this](ui::Key key) { keys.push_back(key); };
            if (inMotion) shell.hooks.IsCharacterInMotion = inMotion;
        });
        // Ends the capture begun above, which must happen before another Run can start one. The
        // text replaces that of the previous Run.
        stderrText = ::testing::internal::GetCapturedStderr();
        return code;
    }

    fs::path dir;
    testing::TestPage page;
    bool withHost = false;
    std::function<bool()> inMotion;
    // Grows over all Runs of a test; clear it between them to look at one script alone.
    std::vector<ui::Key> keys;
    std::string stderrText;
};

// Taps use canvas units while the snapshot has half as many pixels each way: the button tapped at
// (540, 1170) is checked at pixel (270, 585).
TEST_F(HeadlessRunnerTest, TapsSnapshotsAndExpectations) {
    const int code =
        Run("# the confirm button sits in the middle of the canvas\n"
            "tap 540 1170\n"
            "tap @BtnConfirm\n"
            "tap 20 20\n"  // the page, not the button
            "expect-text 你好\n"
            "expect-no-text 再见\n"
            "snapshot home\n"
            "dump-tree tree.json\n");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(page.clicks, 2);
    auto shot = LoadImageFile(dir / "out" / "home.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 1170);
    // The teal button at the centre, the page colour in a corner.
    EXPECT_EQ(shot->Pixels()[585 * 540 + 270], 0xff3fb8afu);
    EXPECT_EQ(shot->Pixels()[1100 * 540 + 10], 0xfff6f8f9u);
    EXPECT_TRUE(fs::exists(dir / "out" / "tree.json"));
}

// From 10:30:00, 90 s gives 10:31:30; half a second more leaves the label unchanged, and the next
// half second turns it to 10:31:31.
TEST_F(HeadlessRunnerTest, VirtualTimeMovesFrameByFrame) {
    // 90 s at 60 frames a second, run as fast as the machine goes.
    const int code =
        Run("wait 90\nexpect-text 10:31:30\nwait 0.5\nexpect-text 10:31:30\nwait 0.5\nexpect-text "
            "10:31:31\n");
    EXPECT_EQ(code, 0) << stderrText;
}

TEST_F(HeadlessRunnerTest, AFailedLineStopsTheScriptWithItsNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 0\nexpect-text 再见\nsnapshot never\n",
         "script:2: no visible text contains \"再见\""},
        {"\n\nexpect-no-text 青岚\n", "script:3: a visible text contains \"青岚\""},
        {"tap @Tutorial/BtnNext\n", "script:1: no visible node matches @Tutorial/BtnNext"},
        {"wait 1\ntap @Label\n", "script:2: @Label matches 3 visible nodes"},
        {"host updatInputMsg 周五开会\n", "script:1: host messages are not available"},
        {"mic hello.wav\n", "script:1: no virtual microphone"},
        {"wait 1\nfly 3\n", "script:2: unknown command \"fly\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(stderrText.find(c.error), std::string::npos) << stderrText;
        // The first script asks for this snapshot after its failing line, so the file would exist
        // if the script had carried on.
        EXPECT_FALSE(fs::exists(dir / "out" / "never.png"));
    }
}

// The label must read 10:30:01 after the wait, which places its end between 1 and 2 s. Each Run
// relies on engine time starting afresh: otherwise the motion would already be over when
// "wait-motion 1" expects it to be playing.
TEST_F(HeadlessRunnerTest, WaitMotionWaitsForTheMotionToEndAndFailsWithoutOne) {
    // A motion that plays for the first 1.5 s of engine time.
    inMotion = [] { return Time::Seconds() < 1.5; };
    EXPECT_EQ(Run("wait-motion\nexpect-text 10:30:01\nexpect-no-text 10:30:02\n"), 0) << stderrText;

    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 2\nwait-motion\n", "script:2: the character plays no motion"},
        {"wait-motion 1\n", "script:1: the motion still plays after 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(stderrText.find(c.error), std::string::npos) << stderrText;
    }
    // An empty function leaves the hook unset, which has its own error, distinct from a character
    // that is standing still.
    inMotion = nullptr;
    EXPECT_EQ(Run("wait-motion\n"), 1);
    EXPECT_NE(stderrText.find("script:1: no character in this app"), std::string::npos)
        << stderrText;
}

// The clock of the test scene shows a new second each second: a wait for a text ends when it
// shows (the next line sees it still), and fails naming the text once the time is up.
TEST_F(HeadlessRunnerTest, WaitTextEndsWhenTheTextShowsAndFailsWhenItNeverDoes) {
    EXPECT_EQ(Run("wait-text 5 10:30:02\nexpect-text 10:30:02\n"), 0) << stderrText;
    EXPECT_EQ(Run("wait-text 0.5 10:30:03\n"), 1);
    EXPECT_NE(stderrText.find("script:1: no visible text contains \"10:30:03\" after 0.5"),
              std::string::npos)
        << stderrText;
}

// A pattern must match a whole text: the clock's "10:30:0" part shows at once but is no match,
// and the wait runs until a second it names.
TEST_F(HeadlessRunnerTest, WaitMatchEndsWhenAWholeTextMatches) {
    EXPECT_EQ(Run("wait-match 5 10:30:0[2-9]\nexpect-text 10:30:02\n"), 0) << stderrText;
    EXPECT_EQ(Run("wait-match 0.5 10:30:0\n"), 1);
    EXPECT_NE(stderrText.find("script:1: no visible text matches \"10:30:0\" after 0.5"),
              std::string::npos)
        << stderrText;
}

// Another program leaves the file while the app runs at a person's pace: the wait ends then,
// and the frames went on meanwhile (the clock moved); with no file it fails naming it.
TEST_F(HeadlessRunnerTest, WaitFileEndsWhenAnotherProgramLeavesTheFile) {
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        std::ofstream(dir / "out" / "go") << "";
    });
    EXPECT_EQ(Run("wait-file 30 go\nexpect-text 10:30:01\n"), 0) << stderrText;
    other.join();
    EXPECT_EQ(Run("wait-file 0.2 never\n"), 1);
    EXPECT_NE(stderrText.find("script:1: no file"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("never after 0.2"), std::string::npos) << stderrText;
}

// The wall clock moves with no frame run: the clock label shows the new time once a frame has.
TEST_F(HeadlessRunnerTest, ClockJumpMovesTheClockWithoutFrames) {
    EXPECT_EQ(Run("wait 1\nclock-jump 3600\nexpect-text 10:30:01\nwait 0.1\nexpect-text 11:30:01\n"), 0)
        << stderrText;
}

TEST_F(HeadlessRunnerTest, HostMessagesKeysAndDragsReachTheApp) {
    withHost = true;
    const int code =
        Run("host updatInputMsg 周五 开会\n"
            "expect-text updatInputMsg:周五 开会\n"
            "key back\n"
            "key F2\n"
            "tap @Tutorial/BtnNext\n");
    EXPECT_EQ(code, 1);  // the tutorial is hidden
    EXPECT_EQ(keys, (std::vector<ui::Key>{ui::Key::Back, ui::Key::F2}));
    EXPECT_NE(stderrText.find("script:5:"), std::string::npos) << stderrText;

    // A drag that starts on the button is no click.
    keys.clear();
    EXPECT_EQ(Run("drag 540 1170 540 900 0.3\npress 540 1170\nmove 545 1172\nrelease 545 1172\n"),
              0)
        << stderrText;
    // The one click comes from the press and release, which drift by only 5 and 2 units; the drag
    // of 270 units adds none.
    EXPECT_EQ(page.clicks, 1);
}

TEST(Shell, DrawsOnlyFramesWhereSomethingChanged) {
    // No script is written or run here; the test makes each frame itself through Step.
    Shell shell(ShellOptions::Parse({"--headless", "--script", "unused", "--size", "270x585"}));
    testing::TestPage page;
    page.Build(shell.GetCanvas());
    EXPECT_TRUE(shell.Step(1.0 / 60));
    // Taken after the first frame, so the later checks count only the redraws caused by the test.
    // This page has no ClockLabel to change its text.
    const uint64_t drawn = shell.GetRenderer().FramesDrawn();
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(shell.Step(1.0 / 60));
    EXPECT_EQ(shell.GetRenderer().FramesDrawn(), drawn);
    page.title->Get<ui::Text>()->SetText("变了");
    EXPECT_TRUE(shell.Step(1.0 / 60));
    EXPECT_FALSE(shell.Step(1.0 / 60));
    EXPECT_EQ(shell.GetRenderer().FramesDrawn(), drawn + 1);
}

}  // namespace
}  // namespace engine
