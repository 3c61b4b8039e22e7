/*
 * Runs the command-line tool in-process through RunTool and checks its exit status, standard
 * output, error text and the files it leaves. The encrypt and decrypt tests compare its bytes with
 * the store's own sealing helpers, so tool and app have to agree on one format. DecryptFailureTest
 * feeds one sealed text through a table of damages, and LogCommandTest reads back lines produced
 * by the app's log writer. Temporary files live under the fixture's folder, while the log writer,
 * its configuration and the data directory are process-wide and must be set in order. Status 1
 * means the work failed, 2 that the command line was wrong.
 */
#include "src/datatool/DataTool.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/AESCryptor.h"
#include "src/core/GameInfo.h"
#include "src/core/QlLog.h"
#include "src/schedule/DataDirectoryLock.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;
using Commons::AESCryptor;

const std::string kPlain = R"({"1":{"20250305":[{"title":"开会"}]},"2":[]})";

class DataToolTest : public DataToolFixture {
  protected:
    // The log writer is reached through static calls, so what WriteAppLog sets up would outlive
    // the test that did it. Resetting here, ahead of the base teardown, keeps the next test from
    // starting with it.
    void TearDown() override {
        Commons::QlLog::Reset();
        DataToolFixture::TearDown();
    }

    // Puts the bytes under the fixture's folder and returns the full path. An existing file of
    // that name is replaced, which the loops below rely on when they reuse one input name.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir.Path() / name;
        engine::WriteFileAtomically(p, bytes, false);
        return p;
    }
};

TEST_F(DataToolTest, EncryptAndDecryptThroughStandardStreams) {
    const Result enc = RunTool({"encrypt", "--key-string", kDataKey}, kPlain);
    ASSERT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(enc.out, Controllers::SealWithTestKey(kPlain));  // the store's own format
    EXPECT_EQ(enc.err, "");

    // Uses the other spellings on purpose: the key joined to its option with an equals sign, and
    // "-" for both streams, where the encrypt call above simply left them out.
    const Result dec =
        RunTool({"decrypt", "--key-string=" + std::string(kDataKey), "-", "-"}, enc.out);
    ASSERT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, kPlain);
}

TEST_F(DataToolTest, EncryptAndDecryptThroughFiles) {
    const fs::path in = Write("plain.json", kPlain);
    const fs::path enc = dir.Path() / "ud.data";
    const fs::path back = dir.Path() / "back.json";
    // The paths can stand among the words because fs::path converts implicitly to its native
    // string, which is std::string on POSIX.
    ASSERT_EQ(RunTool({"encrypt", "--key-string", kDataKey, in, enc}).status, 0);
    EXPECT_EQ(engine::ReadFileBytes(enc), Controllers::SealWithTestKey(kPlain));
    const Result dec = RunTool({"decrypt", "--key-string", kDataKey, enc, back});
    ASSERT_EQ(dec.status, 0) << dec.err;
    // With an output file named, standard output has to stay empty so that scripts don't receive
    // the plain text twice.
    EXPECT_EQ(dec.out, "");
    EXPECT_EQ(engine::ReadFileBytes(back), kPlain);
}

// Both files the key seals (the store, the check-in file) are JSON objects; anything else would
// be found unreadable at the app's next start and set aside.
TEST_F(DataToolTest, EncryptRefusesWhatIsNotAJsonObject) {
    // Written once, before the loop, and not renewed inside it: a single refused input that
    // touched the file would show up in that round and in the rounds after it.
    const fs::path out = Write("out.data", "previous");
    // The inputs fail in different ways: nothing at all, no JSON, JSON cut short, valid JSON of
    // another type, and an object followed by a second one, which a parser that stops after the
    // first value would accept.
    for (const std::string input :
         {"", "not json", R"({"StorageActivitySortList":[)", "[1,2]", R"("a text")", "{} {}"}) {
        const Result toStdout = RunTool({"encrypt", "--key-string", kDataKey}, input);
        EXPECT_EQ(toStdout.status, 1) << input;
        EXPECT_EQ(toStdout.out, "") << input;
        EXPECT_NE(toStdout.err.find("not a JSON object"), std::string::npos) << toStdout.err;

        const fs::path in = Write("in.json", input);
        EXPECT_EQ(RunTool({"encrypt", "--key-string", kDataKey, in, out}).status, 1) << input;
        EXPECT_EQ(engine::ReadFileBytes(out), "previous") << input;
    }
}

TEST_F(DataToolTest, EncryptWritesTheLiveStoreOnlyWhileTheAppIsNotRunning) {
    const fs::path data = dir.Path() / "data";
    const fs::path store = data / "t" / "ud.data";
    const std::string before = Controllers::SealWithTestKey(kPlain);
    engine::WriteFileAtomically(store, before, false);
    const std::string next = R"({"StorageActivitySortList":[],"RRuleList":[]})";
    const fs::path in = Write("next.json", next);
    // Only the output path varies between calls. Input, settings and data folder stay fixed, so a
    // different result can come only from where the output lies and whether the lock is held.
    const auto encrypt = [&](const fs::path& out) {
        return RunTool({"encrypt", "--settings", settings.string(), "--data-dir", data.string(),
                        in.string(), out.string()});
    };
    {
        // Plays the part of the running app. The lock lasts until the inner block closes, and the
        // final encrypt to the store depends on it being gone by then.
        Controllers::DataDirectoryLock app(data);
        // The second path names the same file by way of "..", so comparing the paths as plain text
        // would not recognise the live store.
        for (const fs::path& out : {store, data / "t" / ".." / "t" / "ud.data"}) {
            const Result r = encrypt(out);
            EXPECT_EQ(r.status, 1) << out;
            EXPECT_NE(r.err.find("the app kelto is running on " + data.string()), std::string::npos)
                << r.err;
            EXPECT_EQ(engine::ReadFileBytes(store), before);
        }
        // A copy outside the folder is no business of the app's.
        EXPECT_EQ(encrypt(dir.Path() / "copy.data").status, 0);
    }
    // The same call that was refused above now goes through, because nothing but the lock has
    // changed in between.
    const Result r = encrypt(store);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Controllers::OpenWithTestKey(engine::ReadFileBytes(store)), next);
}

TEST_F(DataToolTest, SettingsGiveTheDataKeyForFiles) {
    const Result enc = RunTool({"encrypt", "--settings", settings.string()}, kPlain);
    ASSERT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(enc.out, Controllers::SealWithTestKey(kPlain));
    EXPECT_EQ(RunTool({"decrypt", "--settings", settings.string()}, enc.out).out, kPlain);
}

// One way to spoil a decryption: apply turns the correctly sealed text into the tool's input, and
// key is what the tool is given. Either may be the cause of the failure, so WrongKey returns the
// bytes untouched.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
    const char* key;
};

// The damage's name, for ctest to show in the test's name.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// DataToolTest brings the folder and helpers, and WithParamInterface adds GetParam without a
// second test base class.
class DecryptFailureTest : public DataToolTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DecryptFailureTest, ExitsOneAndWritesNothing) {
    // Letters only: once the padding is lost no plain byte can pass for it.
    const std::string good =
        Controllers::SealWithTestKey("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV");
    // The plain text has 48 letters, three full AES blocks of 16 bytes, so block padding adds a
    // fourth block of its own. Truncated cuts exactly that block away, and the text then ends in
    // "V", byte value 86, which is too large to be a padding length of 1 to 16.
    const std::string input = GetParam().apply(good);
    const fs::path in = Write("in.data", input);
    const fs::path out = dir.Path() / "out.json";

    const Result toFile = RunTool({"decrypt", "--key-string", GetParam().key, in, out});
    EXPECT_EQ(toFile.status, 1);
    EXPECT_TRUE(toFile.err.starts_with("decryption failed: ")) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    // The first run starts without an output file, so a file opened before the decryption
    // succeeded would be left behind and found here.
    EXPECT_FALSE(fs::exists(out));

    // An existing output is left as it was.
    Write("out.json", "previous");
    EXPECT_EQ(RunTool({"decrypt", "--key-string", GetParam().key, in, out}).status, 1);
    EXPECT_EQ(engine::ReadFileBytes(out), "previous");

    const Result toStdout = RunTool({"decrypt", "--key-string", GetParam().key}, input);
    EXPECT_EQ(toStdout.status, 1);
    EXPECT_TRUE(toStdout.err.starts_with("decryption failed: ")) << toStdout.err;
    EXPECT_EQ(toStdout.out, "");
}

// WrongKey, Truncated and Altered keep a length that is a multiple of the block size, so only the
// decrypted content can reveal them. NotWholeBlocks and PlainText fail on length already: kPlain
// is 46 bytes in UTF-8, and 46 is no multiple of 16.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DecryptFailureTest,
    ::testing::Values(
        Damage{"WrongKey", [](const std::string& s) { return s; }, "abcdefghijklmnopqrstuvwy"},
        Damage{"Truncated", [](const std::string& s) { return s.substr(0, s.size() - 16); },
               kDataKey},
        Damage{"NotWholeBlocks", [](const std::string& s) { return s.substr(0, s.size() - 3); },
               kDataKey},
        Damage{"Altered",
               [](const std::string& s) {
                   std::string t = s;
                   // Flips a single bit of the last byte and leaves the length as it was.
                   t.back() ^= 0x40;
                   return t;
               },
               kDataKey},
        Damage{"Empty", [](const std::string&) { return std::string(); }, kDataKey},
        Damage{"PlainText", [](const std::string&) { return kPlain; }, kDataKey}));

TEST_F(DataToolTest, MissingInputFileExitsOne) {
    const fs::path out = dir.Path() / "out";
    const Result r =
        RunTool({"decrypt", "--key-string", kDataKey, (dir.Path() / "absent").string(), out});
    EXPECT_EQ(r.status, 1);
    // The message has to name the path, since a command line may hold two of them. The output must
    // not have been created for an input that can't be opened.
    EXPECT_NE(r.err.find("absent"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(DataToolTest, BrokenSettingsFileExitsOneNamingTheKey) {
    const fs::path broken = Write("broken.json", R"({"USER_DATA_KEY": 5})");
    // The input "x" would be refused as well, being no JSON object. Finding the key's name in the
    // message shows that the settings are reported as the cause.
    const Result r = RunTool({"encrypt", "--settings", broken.string()}, "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("USER_DATA_KEY"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // A settings file that can't be used is left byte for byte as it was, not replaced by fresh
    // defaults.
    EXPECT_EQ(engine::ReadFileBytes(broken), R"({"USER_DATA_KEY": 5})");
}

// Without a settings file the tool makes no keys: beside existing data it says the file holds
// their keys; where the app never ran it says to start the app first.
TEST_F(DataToolTest, MissingSettingsAreExplainedByWhatTheDataFolderHolds) {
    struct Case {
        bool withData;
        const char* says;
    } cases[] = {{true, "holds the keys of the data folder"}, {false, "start kelto once"}};
    for (const Case& c : cases) {
        // Each case gets its own folder, so the store file written for the first can't influence
        // the second.
        const fs::path data = dir.Path() / (c.withData ? "kept" : "fresh");
        // The inner folder is created in both cases. Its mere presence must not count as data; the
        // file in it does.
        fs::create_directories(data / "t");
        if (c.withData) Write("kept/t/ud.data", "sealed");
        const fs::path absent = dir.Path() / "absent.json";
        const Result named = RunTool({"agenda", "--settings", absent.string(), "--data-dir",
                                      data.string()});
        EXPECT_EQ(named.status, 1) << c.says;
        EXPECT_NE(named.err.find(c.says), std::string::npos) << named.err;
        EXPECT_NE(named.err.find(absent.string()), std::string::npos) << named.err;
        EXPECT_FALSE(fs::exists(absent));
    }
}

class LogCommandTest : public DataToolTest {
  protected:
    // Lines as the app writes them, through the app's own log writer.
    fs::path WriteAppLog() {
        // Order matters: the directory and the secret are set first, then Reset makes the writer
        // start over with them, and only then are lines logged.
        engine::DataDirectory::SetPath(dir.Path() / "data");
        Settings s;
        s.SERVER_ACCESS_SECRET = kSecret;
        GameInfo::Configure(s);
        Commons::QlLog::Reset();
        // The fixed time decides both the file name, qll_20250305.log, and the "2025-03-05
        // 09:00:00" stamp in the expected output.
        engine::VirtualClock clock(
            engine::DateTime(2025, 3, 5, 9, 0, 0, engine::DateTimeKind::Local));
        engine::ScopedClock scoped(clock);
        Commons::QlLog::Info("request start");
        // The line break is inside the message. It is encrypted with the rest, so the file holds
        // two lines although three are printed, and DataKeyDoesNotReadTheLog counts two unreadable
        // ones.
        Commons::QlLog::Error("line one\nline two");
        return dir.Path() / "data" / "log" / "qll_20250305.log";
    }
};

TEST_F(LogCommandTest, PrintsEachLineUnderTheServerSecretFromSettings) {
    const fs::path log = WriteAppLog();
    const Result r = RunTool({"log", "--settings", settings.string(), log.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "[Info] 2025-03-05 09:00:00 request start\n"
              "[Error] 2025-03-05 09:00:00 line one\nline two\n");
}

TEST_F(LogCommandTest, BadLinesAreNumberedAndTheRestStillPrints) {
    AESCryptor secret(std::string_view(kSecret), std::string_view(""));
    AESCryptor wrong(std::string_view("some other key"), std::string_view(""));
    // Five lines: readable, not base64, proper base64 under another key, blank, readable. Numbers
    // count from 1 over the file's lines, the blank one included, which gives 2, 3 and 4 in the
    // output.
    const std::string text = secret.Encrypt(std::string_view("[Info] first")) + "\n" +
                             "not base64 at all!\n" +
                             wrong.Encrypt(std::string_view("[Info] wrong key")) + "\n" + "\n" +
                             secret.Encrypt(std::string_view("[Error] last")) + "\n";
    const fs::path log = Write("qll_20250101.log", text);
    const Result r = RunTool({"log", "--key-string", kSecret, log.string()});
    // Unreadable lines are shown in place and don't turn the run into a failure.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "[Info] first\n<unreadable line 2>\n<unreadable line 3>\n"
              "<unreadable line 4>\n[Error] last\n");
}

TEST_F(LogCommandTest, LastLineWithoutNewlineStillPrints) {
    AESCryptor secret(std::string_view(kSecret), std::string_view(""));
    // The file ends right after the encrypted text. The tool still prints the line and ends it
    // with a newline of its own.
    const fs::path log = Write("x.log", secret.Encrypt(std::string_view("only")));
    EXPECT_EQ(RunTool({"log", "--key-string", kSecret, log.string()}).out, "only\n");
}

TEST_F(LogCommandTest, DataKeyDoesNotReadTheLog) {
    const fs::path log = WriteAppLog();
    const Result r = RunTool({"log", "--key-string", kDataKey, log.string()});
    EXPECT_EQ(r.out, "<unreadable line 1>\n<unreadable line 2>\n");
}

TEST_F(LogCommandTest, BareNameIsFoundInTheDataDirLogFolder) {
    WriteAppLog();
    // WriteAppLog left the process pointing at the right folder. Moving it away proves that the
    // bare name is looked up through --data-dir.
    engine::DataDirectory::SetPath("/nonexistent-kelto");
    const Result r = RunTool({"log", "--data-dir", (dir.Path() / "data").string(), "--key-string",
                              kSecret, "qll_20250305.log"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("[Info] 2025-03-05 09:00:00 request start\n")) << r.out;

    // The option may come after the command's name too.
    const Result after = RunTool({"log", "--key-string", kSecret, "qll_20250305.log", "--data-dir",
                                  (dir.Path() / "data").string()});
    EXPECT_EQ(after.out, r.out);
}

TEST_F(LogCommandTest, MissingLogFileExitsOne) {
    const Result r = RunTool(
        {"log", "--data-dir", dir.Path().string(), "--key-string", kSecret, "qll_19990101.log"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("qll_19990101.log"), std::string::npos) << r.err;
}

TEST_F(DataToolTest, UsageErrorsExitTwo) {
    // Covers a missing or unknown command, an option without its value, an unknown option, too few
    // or too many files, and two sources for the key at once.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"encrypt", "--key-string"},
        {"encrypt", "--key-string", "k", "--bogus"},
        {"encrypt", "--key-string", "k", "a", "b", "c"},
        {"decrypt", "--key-string", "k", "--settings", settings.string()},
        {"log", "--key-string", "k"},
        {"log", "--key-string", "k", "a.log", "b.log"},
        {"--data-dir"},
        // No key given: the command line is still checked before any settings are read.
        {"encrypt", "--bogus"},
        {"log"},
    };
    for (const auto& words : cases) {
        const Result r = RunTool(words, "input");
        // Joins the words so that a failing case can be told from the others; for the empty
        // command line it stays empty.
        std::string line;
        for (const auto& w : words) line += w + " ";
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.out, "") << line;
        EXPECT_FALSE(r.err.empty()) << line;
    }
}

TEST_F(DataToolTest, HelpListsTheCommands) {
    // Help that was asked for is a success and goes to standard output, unlike the usage errors
    // above.
    const Result r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"encrypt", "decrypt", "log", "--data-dir"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace KeltoProject::DataTool
