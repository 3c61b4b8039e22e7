/*
 * Runs small shell commands in place of a speech recogniser and checks what Transcribe makes of
 * their output, exit status and running time. A result holds either a transcript or a problem
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/Recognizer.h"

namespace KeltoProject::DevServer {
namespace {

// A recogniser made of a shell line: the WAV file's path arrives as $1.
Recognizer Shell(const std::string& line, int seconds = 5) {
    // After "-c", sh takes the word following the line as $0, so the appended path becomes $1.
    return Recognizer({"/bin/sh", "-c", line, "recognizer"}, seconds);
}

TEST(Recognizer, ReadsTheTranscriptOfTheFileItIsGiven) {
    // The extra echo adds a newline, which must not appear in the transcript.
    const auto result = Shell("cat \"$1\"; echo").Transcribe("明天下午三点开会");
    ASSERT_TRUE(result.transcript) << result.problem;
    EXPECT_EQ(*result.transcript, "明天下午三点开会");
}

TEST(Recognizer, TheRecordingIsGoneAfterwards) {
    const auto result = Shell("echo \"$1\"").Transcribe("x");
    ASSERT_TRUE(result.transcript);
    EXPECT_FALSE(std::filesystem::exists(*result.transcript)) << *result.transcript;
}

TEST(Recognizer, AFailedSlowOrMissingCommandGivesNoTranscript) {
    struct Case {
        Recognizer Command;
        std::string Problem;
    };
    const std::vector<Case> cases{
        {Shell("echo 半句; exit 3"), "failed"},
        {Shell("exec sleep 30", 1), "more than 1 s"},
        {Recognizer({"/nonexistent/recognizer"}, 5), "/nonexistent/recognizer"},
    };
    for (const auto& c : cases) {
        const auto result = c.Command.Transcribe("RIFF");
        EXPECT_FALSE(result.transcript);
        EXPECT_NE(result.problem.find(c.Problem), std::string::npos) << result.problem;
    }
}

}  // namespace
}  // namespace KeltoProject::DevServer
