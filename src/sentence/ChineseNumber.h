#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace KeltoProject::Sentence {

// A number read from a sentence, and how many characters it took.
struct NumberRead {
    int Value = 0;
    size_t Length = 0;
};

// Numbers as people write and speak them in a schedule: Arabic digits (ASCII or full width) and
// Chinese numerals up to ninety-nine (两, 十一, 二十三, 廿五, 卅一).
class ChineseNumber {
  public:
    // A number starting at `at`; none for a run of more than four digits (a phone number is no
    // date) or no numeral at all.
    static std::optional<NumberRead> Read(std::u32string_view text, size_t at);
    // A year: four digits, or four Chinese digits read one by one (二零二五).
    static std::optional<NumberRead> ReadYear(std::u32string_view text, size_t at);
    // Arabic digits only (for 15:30 and 3.5).
    static std::optional<NumberRead> ReadDigits(std::u32string_view text, size_t at);
    static bool IsNumeral(char32_t c);
    // 0..9 for a Chinese digit (零 〇 一 二 两 … 九), -1 otherwise.
    static int ChineseDigit(char32_t c);

  private:
    static std::optional<NumberRead> ReadChinese(std::u32string_view text, size_t at);
};

}  // namespace KeltoProject::Sentence
