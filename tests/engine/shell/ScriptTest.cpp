/*
 * Feeds script text to ParseScript and checks the commands or the ScriptError that come back,
 * without running any command. Accepted scripts are compared field by field: the kind and source
 * line, then the point, path, seconds, text or argument that the kind uses. Key commands go one
 * step further, as their parsed text is handed to KeyByName or KeyChordByName to get the key and
 * its modifiers. Refused scripts must throw while being parsed, so a bad line is reported before
 * anything has run.
 */
#include "engine/shell/Script.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using K = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommand) {
    const auto commands = ParseScript(
        "# opening the app\n"
        "wait 1.5\n"
        "tap 540 1200\n"
        "tap @Tutorial/BtnNext\n"
        "press 10 20\n"
        "move 11.5 -3\n"
        "release 12 22\n"
        "\n"
        "drag 100 200 300 400 0.25\n"
        "key back\n"
        "key F5\n"
        "host updatInputMsg 周五 开会\n"
        "mic voice/hello.wav\n"
        "snapshot home\n"
        "dump-tree out/tree.json\n"
        "expect-text 今天 没有日程\n"
        "   expect-no-text 服务异常  \r\n");
    // This must stop the test on a mismatch: the loop below runs to commands.size() and would read
    // past the end of shape if there were more.
    ASSERT_EQ(commands.size(), 15u);
    const struct {
        K kind;
        int line;
    } shape[] = {{K::Wait, 2},      {K::Tap, 3},         {K::Tap, 4},          {K::Press, 5},
                 {K::Move, 6},      {K::Release, 7},     {K::Drag, 9},         {K::Key, 10},
                 {K::Key, 11},      {K::Host, 12},       {K::Mic, 13},         {K::Snapshot, 14},
                 {K::DumpTree, 15}, {K::ExpectText, 16}, {K::ExpectNoText, 17}};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, shape[i].kind) << i;
        EXPECT_EQ(commands[i].line, shape[i].line) << i;
    }
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[1].x, 540);
    EXPECT_EQ(commands[1].y, 1200);
    // An empty path tells a tap at a point from a tap on a node; the @ form fills path without the
    // @ sign.
    EXPECT_TRUE(commands[1].path.empty());
    EXPECT_EQ(commands[2].path, "Tutorial/BtnNext");
    EXPECT_EQ(commands[4].x, 11.5f);
    EXPECT_EQ(commands[4].y, -3);
    EXPECT_EQ(commands[6].x, 100);
    EXPECT_EQ(commands[6].y2, 400);
    EXPECT_DOUBLE_EQ(commands[6].seconds, 0.25);
    EXPECT_EQ(commands[7].text, "back");
    // The name is stored in lower case, F5 as f5, so later lookups get one spelling.
    EXPECT_EQ(commands[8].text, "f5");
    EXPECT_EQ(commands[9].text, "updatInputMsg");
    EXPECT_EQ(commands[9].argument, "周五 开会");  // the rest of the line, inner spaces kept
    EXPECT_EQ(commands[10].text, "voice/hello.wav");
    EXPECT_EQ(commands[11].text, "home");
    EXPECT_EQ(commands[12].text, "out/tree.json");
    EXPECT_EQ(commands[13].text, "今天 没有日程");
    // The indent, the trailing spaces and the carriage return of a Windows line ending are all
    // dropped from the text.
    EXPECT_EQ(commands[14].text, "服务异常");
}

TEST(Script, KeyNamesInAnyCase) {
    using ui::Key;
    const struct {
        const char* line;
        Key key;
    } cases[] = {
        {"key back", Key::Back},      {"key BackSpace", Key::Backspace}, {"key f12", Key::F12},
        {"key a", Key::A},            {"key U", Key::U},                 {"key p", Key::P},
        {"key z", Key::Z},            {"key 0", Key::Digit0},            {"key 9", Key::Digit9},
    };
    for (const auto& c : cases) {
        const auto commands = ParseScript(c.line);
        ASSERT_EQ(commands.size(), 1u) << c.line;
        EXPECT_EQ(KeyByName(commands[0].text), c.key) << c.line;
    }
    // Names are checked during parsing, so these throw before KeyByName is reached. Letters and
    // digits count only singly, and function keys stop at f12.
    for (const char* bad : {"key ab", "key é", "key -", "key f13", "key aa"}) {
        EXPECT_THROW(ParseScript(bad), ScriptError) << bad;
    }
}

// Modifiers may come in either order and in any case: shift+ctrl+enter sets both flags, and a
// plain key such as pagedown sets neither.
TEST(Script, KeyChordsNameTheirModifiers) {
    using ui::Key;
    const struct {
        const char* line;
        Key key;
        bool ctrl;
        bool shift;
    } cases[] = {
        {"key ctrl+n", Key::N, true, false},          {"key Shift+Tab", Key::Tab, false, true},
        {"key shift+ctrl+enter", Key::Enter, true, true}, {"key pagedown", Key::PageDown, false, false},
        {"key ctrl+home", Key::Home, true, false},    {"key delete", Key::Delete, false, false},
    };
    for (const auto& c : cases) {
        const auto commands = ParseScript(c.line);
        ASSERT_EQ(commands.size(), 1u) << c.line;
        const auto chord = KeyChordByName(commands[0].text);
        // The chord is dereferenced below, so an empty result has to end the test here.
        ASSERT_TRUE(chord) << c.line;
        EXPECT_EQ(chord->key, c.key) << c.line;
        EXPECT_EQ(chord->modifiers.ctrl, c.ctrl) << c.line;
        EXPECT_EQ(chord->modifiers.shift, c.shift) << c.line;
    }
    // In turn: no key after the plus, an unknown key, an unsupported modifier, a wrong separator,
    // and an empty modifier.
    for (const char* bad : {"key ctrl+", "key ctrl+nn", "key alt+n", "key ctrl-n", "key +n"}) {
        EXPECT_THROW(ParseScript(bad), ScriptError) << bad;
    }
}

// Only the method is required; a bare "host" is refused in BadLinesNameTheirLine.
TEST(Script, HostTextMayBeEmpty) {
    const auto commands = ParseScript("host OnPermission");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "OnPermission");
    EXPECT_EQ(commands[0].argument, "");
}

TEST(Script, RightTapAndMoveTakeAPointOrANodeAndTypeKeepsItsSpaces) {
    using K = ScriptCommand::Kind;
    const auto commands = ParseScript(
        "right-tap 700 574\n"
        "right-tap @CardScroller/ContentCard\n"
        "move @HourView\n"
        "type 买 牛奶 \n");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, K::RightTap);
    EXPECT_FLOAT_EQ(commands[0].x, 700);
    EXPECT_FLOAT_EQ(commands[0].y, 574);
    EXPECT_EQ(commands[1].kind, K::RightTap);
    EXPECT_EQ(commands[1].path, "CardScroller/ContentCard");
    EXPECT_EQ(commands[2].kind, K::Move);
    EXPECT_EQ(commands[2].path, "HourView");
    EXPECT_EQ(commands[3].kind, K::Type);
    // The space between the words stays, while the one at the end of the line is trimmed.
    EXPECT_EQ(commands[3].text, "买 牛奶");
    for (const char* bad : {"right-tap", "right-tap 1", "move @", "type"}) {
        EXPECT_THROW(ParseScript(bad), ScriptError) << bad;
    }
}

TEST(Script, BadLinesNameTheirLine) {
    // Each reason is only a fragment to be found in the message. A wrong count of words gives the
    // usage text, and a bad value gives its own reason: 1e999 is too large for a double and so is
    // not a number, and the unclosed group in 10:3( fails at parse time.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"jump 3", "unknown command"},
        {"wait", "wait SECONDS"},
        {"wait soon", "not a number"},
        {"wait -1", "negative"},
        {"wait 1 2", "wait SECONDS"},
        {"wait 1e999", "not a number"},
        {"tap 10", "tap X Y"},
        {"tap 10 y", "not a number"},
        {"tap @", "bad node path"},
        {"tap @A//B", "bad node path"},
        {"tap @A/B extra", "tap X Y | tap @PATH"},
        {"press 1 2 3", "press X Y"},
        {"drag 1 2 3 4", "drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -0.5", "negative"},
        {"key", "key back"},
        {"key hyperspace", "unknown key"},
        {"type", "type TEXT"},
        {"host", "host METHOD TEXT"},
        {"mic", "FILE.wav"},
        {"snapshot", "snapshot NAME"},
        {"snapshot ../escape", "plain file name"},
        {"snapshot a b", "snapshot NAME"},
        {"dump-tree", "dump-tree FILE"},
        {"expect-text", "expect-text TEXT"},
        {"expect-no-text   ", "expect-no-text TEXT"},
        {"wait-motion soon", "not a number"},
        {"wait-motion 1 2", "wait-motion [SECONDS]"},
        {"wait-text", "wait-text SECONDS TEXT"},
        {"wait-text 5", "wait-text SECONDS TEXT"},
        {"wait-text soon 青岚", "not a number"},
        {"wait-match 5", "wait-match SECONDS PATTERN"},
        {"wait-match 5 10:3(", "bad pattern"},
        {"wait-file 5", "wait-file SECONDS FILE"},
        {"wait-file later go", "not a number"},
        {"clock-jump", "clock-jump SECONDS"},
        {"clock-jump -5", "must not be negative"},
    };
    for (const auto& c : cases) {
        // The bad line is always the fourth, after a comment, a valid command and a blank line, so
        // a parser that counted only commands would report 2.
        const std::string script = "# header\nwait 0\n\n" + std::string(c.line) + "\nwait 1\n";
        try {
            ParseScript(script);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), 4) << c.line;
            // rfind with position 0 can match only at the start, so this checks the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("script:4: ", 0), 0u) << e.what();
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.line << " -> " << e.what();
        }
    }
}

// No commands is a valid result, and a # after leading spaces still starts a comment.
TEST(Script, EmptyAndCommentOnlyScriptsAreFine) {
    EXPECT_TRUE(ParseScript("").empty());
    EXPECT_TRUE(ParseScript("# nothing\n\n   # indented\n").empty());
}

}  // namespace
}  // namespace engine
