/*
 * Checks the encrypted daily log written by QlLog. An entry gets a level and a local time, is
 * encrypted, turned into Base64 and appended as one line to log/qll_ plus the date under the data
 * folder. The tests write through Info and Error under a virtual clock, then read the file back
 * with an AESCryptor of their own, so that the stored format is checked independently of QlLog.
 * The key comes from the GameInfo settings, and a change of secret takes Configure followed by
 * QlLog::Reset.
 */
#include "src/core/QlLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/CommonUtils.h"
#include "src/core/GameInfo.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject::Commons {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;

// AES keys are 16, 24 or 32 bytes long, so a secret of 27 characters also exercises the padding.
constexpr const char* kSecret = "abcdefghijklmnopqrstuvwxyz0";  // 27 characters

class QlLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DataDirectory::SetPath(data.Path());
        UseSecret(kSecret);
    }
    void TearDown() override {
        QlLog::Reset();
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
    }
    void UseSecret(const std::string& secret) {
        Settings s;
        s.SERVER_ACCESS_SECRET = secret;
        GameInfo::Configure(s);
        // Reset follows Configure so that the next entry is written with the new secret and not
        // with one taken up earlier.
        QlLog::Reset();
    }
    // Both the file name and the time inside the entry follow this clock. Tests that log something
    // set it first.
    void At(int y, int mo, int d, int h, int mi, int s) {
        clock.Set(DateTime(y, mo, d, h, mi, s, DateTimeKind::Local));
    }
    std::vector<std::string> StoredLines(const std::string& name) const {
        std::vector<std::string> lines;
        std::istringstream in(engine::ReadFileBytes(data.Path() / "log" / name));
        // Splitting on line breaks works because Base64 text contains none. The break that ends
        // the file does not produce an extra empty line.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Read back as an outsider would: the secret padded with spaces to 32 bytes is the AES key.
    std::vector<std::string> ReadLog(const std::string& name) const {
        std::string key = kSecret;
        // Five spaces are added to the 27 characters.
        key.resize(32, ' ');
        AESCryptor reader(ToBytes(key), Bytes{});
        std::vector<std::string> plain;
        for (const auto& line : StoredLines(name)) plain.push_back(reader.Decrypt(std::string_view(line)));
        return plain;
    }

    Testing::ScopedTimeZone zone{"Asia/Shanghai"};
    // Read at construction, before SetUp moves the data folder to the temporary one.
    const fs::path previousData = engine::DataDirectory::Path();
    Testing::TempDir data;
    engine::VirtualClock clock;
    // Declared after clock so that it is destroyed first, while the clock it installed still
    // exists.
    engine::ScopedClock scoped{clock};
};

TEST_F(QlLogTest, EntriesOfOneLocalDayShareAFileOneLineEach) {
    At(2025, 3, 6, 7, 30, 0);  // still the 5th in UTC; the file follows the local date
    QlLog::Info("request start /api/time");
    At(2025, 3, 6, 15, 4, 5);
    QlLog::Error("request failed: 500");

    EXPECT_EQ(ReadLog("qll_20250306.log"),
              (std::vector<std::string>{"[Info] 2025-03-06 07:30:00 request start /api/time",
                                        "[Error] 2025-03-06 15:04:05 request failed: 500"}));
    // 07:30 in Shanghai is 23:30 UTC on the day before, so a file named after the UTC date would
    // be this one.
    EXPECT_FALSE(fs::exists(data.Path() / "log" / "qll_20250305.log"));
    const std::string raw = engine::ReadFileBytes(data.Path() / "log" / "qll_20250306.log");
    // The closing line break lets the next append start on a line of its own.
    EXPECT_EQ(raw.back(), '\n');
}

TEST_F(QlLogTest, ANewFileStartsAtLocalMidnight) {
    At(2025, 12, 31, 23, 59, 59);
    QlLog::Info("last of the year");
    // Two seconds later the day, month and year have all changed, and the entry goes to a new
    // file.
    At(2026, 1, 1, 0, 0, 1);
    QlLog::Info("first of the year");
    EXPECT_EQ(ReadLog("qll_20251231.log"),
              std::vector<std::string>{"[Info] 2025-12-31 23:59:59 last of the year"});
    EXPECT_EQ(ReadLog("qll_20260101.log"),
              std::vector<std::string>{"[Info] 2026-01-01 00:00:01 first of the year"});
}

TEST_F(QlLogTest, LineBreaksStayInsideTheEncryptedLine) {
    At(2025, 3, 5, 10, 0, 0);
    // The breaks are encrypted with the rest of the text. If they reached the file as they are,
    // one entry would be read as several lines and the count of 2 below would fail.
    QlLog::Error("first line\nsecond line\r\nthird");
    QlLog::Info("青岚 说：你好");
    const auto plain = ReadLog("qll_20250305.log");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0], "[Error] 2025-03-05 10:00:00 first line\nsecond line\r\nthird");
    EXPECT_EQ(plain[1], "[Info] 2025-03-05 10:00:00 青岚 说：你好");
}

TEST_F(QlLogTest, StoredLinesAreWholeBase64OfWholeBlocks) {
    At(2025, 3, 5, 10, 0, 0);
    std::string chinese;
    // Each round adds ten bytes, three characters of three bytes and a space, so the text is 130
    // bytes long and not a multiple of the block size.
    for (int i = 0; i < 13; ++i) chinese += "长内容 ";
    // The contents differ in length to try different fills of the last block. Even the empty one
    // leaves a level and a time to encrypt, so it still produces a line.
    for (const std::string& content : {std::string(), std::string("x"), std::string(100, 'y'), chinese}) {
        QlLog::Info(content);
    }
    const auto lines = StoredLines("qll_20250305.log");
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.size() % 4, 0u) << line;
        // Base64Decode is strict, so this also fails on stray characters or missing padding.
        const Bytes bytes = CommonUtils::Base64Decode(line);
        // AES works on blocks of 16 bytes, so a stored entry has to be a whole number of them and
        // at least one.
        EXPECT_EQ(bytes.size() % 16, 0u);
        EXPECT_GE(bytes.size(), 16u);
    }
}

TEST_F(QlLogTest, ObjectsAreWrittenAsJson) {
    At(2025, 3, 5, 10, 0, 0);
    QlLog::Info(std::map<std::string, int>{{"code", -1}, {"status", 500}});
    // The keys come out sorted, "ok" before "url", although they are given the other way round,
    // because nlohmann::json keeps objects in key order by default.
    QlLog::Error(nlohmann::json{{"url", "/api/feedback"}, {"ok", false}});
    EXPECT_EQ(ReadLog("qll_20250305.log"),
              (std::vector<std::string>{R"([Info] 2025-03-05 10:00:00 {"code":-1,"status":500})",
                                        R"([Error] 2025-03-05 10:00:00 {"ok":false,"url":"/api/feedback"})"}));
}

TEST_F(QlLogTest, EntriesAreAppendedToAnExistingFile) {
    At(2025, 3, 5, 10, 0, 0);
    QlLog::Info("one");
    // Reset forgets state in memory only. The file stays, and the next entry must be added to it
    // and not replace it.
    QlLog::Reset();  // a new run with the same key
    QlLog::Info("two");
    EXPECT_EQ(ReadLog("qll_20250305.log").size(), 2u);
}

TEST_F(QlLogTest, ResetPicksUpANewKey) {
    At(2025, 3, 5, 10, 0, 0);
    UseSecret("another-secret-of-27-chars!");
    QlLog::Info("under the other key");
    const auto lines = StoredLines("qll_20250305.log");
    ASSERT_EQ(lines.size(), 1u);
    // The cryptor is given the 27-character secret as text here, where ReadLog pads the key by
    // hand and passes bytes.
    AESCryptor other(std::string_view("another-secret-of-27-chars!"), std::string_view(""));
    EXPECT_EQ(other.Decrypt(std::string_view(lines[0])), "[Info] 2025-03-05 10:00:00 under the other key");
    AESCryptor old(std::string_view(kSecret), std::string_view(""));
    // An entry written under one secret must be refused under another, not returned as garbled
    // text.
    EXPECT_THROW(old.Decrypt(std::string_view(lines[0])), CryptoError);
}

TEST_F(QlLogTest, EnsureLogFileCreatesTheFolderAndAnEmptyFileOnce) {
    // The date is passed in, so this test does not set the clock.
    const std::string path = QlLog::EnsureLogFile(DateTime(2025, 7, 9, 18, 0, 0));
    EXPECT_EQ(path, GameInfo::LOG_PATH() + "qll_20250709.log");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the file is looked at again.
        std::ofstream(path, std::ios::app) << "kept\n";
    }
    // A later hour of the same day gives the same path, and the existing content must survive the
    // call.
    EXPECT_EQ(QlLog::EnsureLogFile(DateTime(2025, 7, 9, 23, 0, 0)), path);
    EXPECT_EQ(engine::ReadFileBytes(path), "kept\n");
}

TEST_F(QlLogTest, WriteFailureIsRaised) {
    // A regular file where the data folder should be: no one, root included, can make log/ in it.
    const fs::path blocker = data.Path() / "blocker";
    std::ofstream(blocker) << "not a folder";
    engine::DataDirectory::SetPath(blocker);
    At(2025, 3, 5, 10, 0, 0);
    EXPECT_THROW(QlLog::Info("lost"), std::runtime_error);
    // The overload for objects has to report the failure just as the text one does.
    EXPECT_THROW(QlLog::Error(std::map<std::string, int>{{"a", 1}}), std::runtime_error);
}

TEST_F(QlLogTest, LogFileThatIsAFolderIsRaised) {
    // This creates log/ as well, so making the folder succeeds and the failure comes from opening
    // the file itself.
    fs::create_directories(data.Path() / "log" / "qll_20250305.log");
    At(2025, 3, 5, 10, 0, 0);
    EXPECT_THROW(QlLog::Info("lost"), std::runtime_error);
}

}  // namespace
}  // namespace KeltoProject::Commons
