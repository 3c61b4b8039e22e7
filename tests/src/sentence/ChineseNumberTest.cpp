/*
 * Checks how numbers are read out of Chinese text from a given position, as a value together with
 * the count of characters it took. Read takes numerals, ASCII digits and full-width digits;
 * ReadYear wants the year spelled digit by digit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/sentence/ChineseNumber.h"

namespace KeltoProject::Sentence {
namespace {

TEST(ChineseNumber, ReadsTheNumbersOfASchedule) {
    struct Case {
        std::u32string Text;
        int Value;
        size_t Length;
    };
    const std::vector<Case> cases{
        {U"三点", 3, 1},   {U"两个", 2, 1},    {U"十点", 10, 1},  {U"十一点", 11, 2},
        {U"二十三", 23, 3}, {U"廿五号", 25, 2}, {U"卅一日", 31, 2}, {U"三十号", 30, 2},
        {U"零五", 0, 1},   {U"15点", 15, 2},   {U"１５点", 15, 2}, {U"2025年", 2025, 4},
    };
    // Length leaves out the word after the number: 十一点 gives 11 and 2, without 点. A leading 零 is a
    // number by itself, so 零五 gives 0 and 1.
    for (const auto& c : cases) {
        const auto read = ChineseNumber::Read(c.Text, 0);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Value, c.Value);
        EXPECT_EQ(read->Length, c.Length);
    }
}

TEST(ChineseNumber, RefusesWhatIsNoNumberOfADay) {
    EXPECT_FALSE(ChineseNumber::Read(U"点", 0));
    EXPECT_FALSE(ChineseNumber::Read(U"", 0));
    EXPECT_FALSE(ChineseNumber::Read(U"13812345678", 0));  // a phone number, not a day
}

// Two digits are no year, and 二十五 is refused because 十 is not a digit.
TEST(ChineseNumber, ReadsYearsDigitByDigit) {
    EXPECT_EQ(ChineseNumber::ReadYear(U"二零二五年", 0)->Value, 2025);
    EXPECT_EQ(ChineseNumber::ReadYear(U"二〇二六年", 0)->Value, 2026);
    EXPECT_EQ(ChineseNumber::ReadYear(U"2025年", 0)->Value, 2025);
    EXPECT_FALSE(ChineseNumber::ReadYear(U"25年", 0));
    EXPECT_FALSE(ChineseNumber::ReadYear(U"二十五年", 0));
}

}  // namespace
}  // namespace KeltoProject::Sentence
