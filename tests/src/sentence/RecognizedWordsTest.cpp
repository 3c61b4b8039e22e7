/*
 * Parses whole sentences against a fixed moment and checks the short summary of date, time, repeat
 * and reminder made from the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "src/sentence/RecognizedWords.h"
#include "src/sentence/SentenceParser.h"

namespace KeltoProject::Sentence {
namespace {

using engine::DateTime;

TEST(RecognizedWords, NameWhatWasReadBesidesTheTitle) {
    const DateTime now(2025, 3, 5, 10, 30, 0);
    struct Row {
        const char* Sentence;
        const char* Words;
    };
    // The moment is Wednesday 5 March 2025, 10:30. So 周六 is 3月8日, seven in the morning has passed
    // and becomes 明天, and the 5th at 09:00 moves to 4月5日. Without a time the summary is empty.
    const std::vector<Row> rows{
        {"明天下午三点开会", "明天 15:00"},
        {"下午三点开会", "今天 15:00"},
        {"后天上午九点交报告", "后天 09:00"},
        {"3月8日下午三点开会", "3月8日 15:00"},
        {"2026年1月2日上午十点面试", "2026年1月2日 10:00"},
        {"每周六晚上八点打扫提前半小时", "3月8日 20:00 每周 提前30分钟"},
        {"每天早上七点吃药不用提醒", "明天 07:00 每天 不提醒"},
        {"明天下午三点开会提前两个小时", "明天 15:00 提前2小时"},
        {"每月5号交房租提前一天提醒", "4月5日 09:00 每月 提前1天"},
        {"明天开会", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RecognizedWords::Of(SentenceParser::Parse(row.Sentence, now), now), row.Words)
            << row.Sentence;
    }
}

}  // namespace
}  // namespace KeltoProject::Sentence
