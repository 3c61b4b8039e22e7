/*
 * Runs the kelto-data program through a shell and checks the exit status, standard output and
 * standard error of its parse and add commands on Chinese sentences. Program builds and runs a
 * command line; Add puts the add words in front of a sentence, and Agenda lists what was stored.
 * Tests that add items look at the agenda lines, and one also at the unsealed store text. Where a
 * date is worked out from the sentence, --now fixes the starting moment, so the expected dates
 * don't depend on the day of the run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "tests/src/datatool/DataToolFixture.h"

namespace KeltoProject::DataTool {
namespace {

namespace fs = std::filesystem;

// The real kelto-data, started as a terminal starts it.
class SentenceCommandsTest : public DataToolFixture {
  protected:
    // Single quotes stop the shell from expanding anything in the word. A quote can't be escaped
    // inside them, so it closes the string, adds an escaped quote and opens the string again: it's
    // becomes 'it'\''s'.
    static std::string Quoted(const std::string& word) {
        std::string out = "'";
        for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    // popen hands back standard output only, so standard error goes to errFile, which the redirect
    // empties on each run, and is read once pclose has waited for the end. A status of -1 means
    // that nothing started or there was no normal exit.
    Result Program(const std::vector<std::string>& words) {
        std::string line = std::string(KELTO_DATA) + " --data-dir " + Quoted(data.string());
        for (const auto& word : words) line += " " + Quoted(word);
        line += " 2>" + Quoted(errFile.string());
        Result r;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return {-1, "", "popen failed"};
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = engine::ReadFileBytes(errFile);
        return r;
    }
    // Takes the words by value, so the insert leaves the caller's list alone. --settings follows
    // the command name, while Program puts --data-dir before it.
    Result Add(std::vector<std::string> words) {
        words.insert(words.begin(), {"add", "--settings", settings.string()});
        return Program(words);
    }
    // Forty days from 1 March reach 9 April, which covers the dates the tests add.
    std::string Agenda() {
        const Result r = Program({"agenda", "--settings", settings.string(), "--from",
                                  "2025-03-01", "--days", "40"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    std::string Store() { return ReadSealed(data / "t" / "ud.data"); }

    kelto::testing::ScopedTimeZone zone;
    const fs::path data = dir.Path() / "data";
    const fs::path errFile = dir.Path() / "err";
};

TEST_F(SentenceCommandsTest, ParsePrintsOneLineAndExitsZero) {
    struct Case {
        std::string Sentence;
        std::string Now;
        std::string Out;
    };
    // The columns are title, time, repeat, reminder minutes and a code: 0 when title and time were
    // found, 1 without a time, 2 without a title. 5 March 2025 is a Wednesday and 15:00 is still
    // ahead of 10:30, so the weekly case starts that same day. 三点水 names a part of a written
    // character, so its 三点 must not be read as three o'clock.
    const std::vector<Case> cases{
        {"明天下午三点提醒我去开会", "2025-03-05T10:30", "去开会\t2025-03-06T15:00\t0\t0\t0\n"},
        {"每周三下午三点开会提前10分钟提醒", "2025-03-05T10:30",
         "开会\t2025-03-05T15:00\t2\t10\t0\n"},
        {"明天开会", "2025-03-05T10:30", "开会\t\t0\t0\t1\n"},
        {"明天下午三点", "2025-03-05T10:30", "\t2025-03-06T15:00\t0\t0\t2\n"},
        {"三点水", "2025-03-05T10:30", "三点水\t\t0\t0\t1\n"},
    };
    for (const auto& c : cases) {
        const Result r = Program({"parse", c.Sentence, "--now", c.Now});
        EXPECT_EQ(r.status, 0) << c.Sentence << r.err;
        EXPECT_EQ(r.out, c.Out) << c.Sentence;
        EXPECT_EQ(r.err, "") << c.Sentence;
    }
}

TEST_F(SentenceCommandsTest, ParseSaysWhenAPastTimeMovedOrARuleCannotBeHeld) {
    // At 16:00 three o'clock has passed, so the time moves to the next day. The notice goes to
    // standard error, which keeps standard output to the one result line.
    const Result moved = Program({"parse", "三点开会", "--now", "2025-03-05T16:00"});
    EXPECT_EQ(moved.status, 0);
    EXPECT_EQ(moved.out, "开会\t2025-03-06T15:00\t0\t0\t0\n");
    EXPECT_NE(moved.err.find("2025-03-06 15:00"), std::string::npos) << moved.err;

    // The repeat column is 0 because the workday rule is dropped, and the message has to name it.
    const Result workdays = Program({"parse", "工作日早上八点打卡", "--now", "2025-03-05T07:00"});
    EXPECT_EQ(workdays.out, "打卡\t2025-03-05T08:00\t0\t0\t0\n");
    EXPECT_NE(workdays.err.find("workdays"), std::string::npos) << workdays.err;
}

TEST_F(SentenceCommandsTest, ParseRefusesAWrongCommandLine) {
    // No sentence, a --now with a space in place of the T, and two sentences. The lists differ in
    // length, so the printed size tells which one failed.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"parse"}, {"parse", "开会", "--now", "2025-03-05 10:30"}, {"parse", "a", "b"}}) {
        const Result r = Program(words);
        EXPECT_EQ(r.status, 2) << words.size();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: kelto-data parse"), std::string::npos) << r.err;
    }
}

TEST_F(SentenceCommandsTest, AddTakesTheTimeRepeatAndReminderFromASentence) {
    // The first Friday after Wednesday 5 March is the 7th, and half an hour is stored as 30.
    const Result added = Add({"每周五晚上八点打扫卫生提前半小时", "--now", "2025-03-05T10:30"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out.size(), 37u) << added.out;  // the new id and a line break
    ASSERT_EQ(Add({"下周一上午十点面试不用提醒", "--now", "2025-03-05T10:30"}).status, 0);
    // What the command line says wins over the sentence.
    ASSERT_EQ(Add({"明天下午三点开会", "--now", "2025-03-05T10:30", "--repeat", "1",
                   "--advance", "5"})
                  .status,
              0);
    const std::string agenda = Agenda();
    EXPECT_NE(agenda.find("2025-03-07\t20:00\t打扫卫生\t2\topen"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-10\t10:00\t面试\t0\topen"), std::string::npos) << agenda;
    EXPECT_NE(agenda.find("2025-03-06\t15:00\t开会\t1\topen"), std::string::npos) << agenda;
    // Agenda lines have no reminder column, so the three reminders are looked up in the store: 30
    // from the sentence, -2 for "no reminder" and 5 from --advance.
    const std::string store = Store();
    EXPECT_NE(store.find(R"("name":"打扫卫生")"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("advanceTime":30)"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("advanceTime":-2)"), std::string::npos) << store;
    EXPECT_NE(store.find(R"("advanceTime":5)"), std::string::npos) << store;
}

TEST_F(SentenceCommandsTest, AddRefusesASentenceWithoutTimeOrTitle) {
    struct Case {
        std::vector<std::string> Words;
        std::string Says;
    };
    // The last case has its time from --at, so a --now beside it is refused.
    const std::vector<Case> cases{
        {{"明天开会", "--now", "2025-03-05T10:30"}, "no time"},
        {{"三点水"}, "no time"},
        {{"明天下午三点", "--now", "2025-03-05T10:30"}, "nothing to do"},
        {{"开会", "--at", "2025-03-06T15:00", "--now", "2025-03-05T10:30"}, "--now"},
    };
    for (const auto& c : cases) {
        const Result r = Add(c.Words);
        EXPECT_EQ(r.status, 2) << c.Words[0];
        EXPECT_NE(r.err.find(c.Says), std::string::npos) << r.err;
    }
    // Refusal has to come before anything is written: after four refused adds there is still no
    // store file.
    EXPECT_FALSE(fs::exists(data / "t" / "ud.data"));
}

// The title with --at is taken as typed: the words of a time in it are not read.
TEST_F(SentenceCommandsTest, AddWithAtKeepsTheTitleAsTyped) {
    ASSERT_EQ(Add({"明天三点开会", "--at", "2025-03-08T09:00"}).status, 0);
    EXPECT_NE(Agenda().find("2025-03-08\t09:00\t明天三点开会\t0\topen"), std::string::npos);
}

}  // namespace
}  // namespace KeltoProject::DataTool
