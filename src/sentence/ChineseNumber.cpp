/*
 * Reads a number at a given position of a text and reports its value with the count of characters
 * it took, so the caller can go on right behind it. Read picks the path by the first character: an
 * Arabic digit goes to ReadDigits, anything else to ReadChinese. ReadYear is stricter and wants
 * exactly four digits of one kind. An empty optional means that no number was read; the functions
 * keep no state.
 */
#include "src/sentence/ChineseNumber.h"

namespace KeltoProject::Sentence {
namespace {

int DigitOf(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
    return -1;
}

// Past the end this gives 0, which is no numeral, so the readers can look ahead without a bounds
// check of their own.
char32_t At(std::u32string_view text, size_t at) { return at < text.size() ? text[at] : 0; }

}  // namespace

int ChineseNumber::ChineseDigit(char32_t c) {
    switch (c) {
        case U'零': case U'〇': return 0;
        case U'一': return 1;
        case U'二': case U'两': return 2;
        case U'三': return 3;
        case U'四': return 4;
        case U'五': return 5;
        case U'六': return 6;
        case U'七': return 7;
        case U'八': return 8;
        case U'九': return 9;
        default: return -1;
    }
}

bool ChineseNumber::IsNumeral(char32_t c) {
    return DigitOf(c) >= 0 || ChineseDigit(c) >= 0 || c == U'十' || c == U'廿' || c == U'卅';
}

std::optional<NumberRead> ChineseNumber::ReadDigits(std::u32string_view text, size_t at) {
    NumberRead read;
    while (DigitOf(At(text, at + read.Length)) >= 0) {
        // A fifth digit rejects the whole run instead of cutting it: "12345" gives none, not 1234.
        if (read.Length == 4) return std::nullopt;
        read.Value = read.Value * 10 + DigitOf(text[at + read.Length]);
        ++read.Length;
    }
    if (read.Length == 0) return std::nullopt;
    return read;
}

std::optional<NumberRead> ChineseNumber::Read(std::u32string_view text, size_t at) {
    if (DigitOf(At(text, at)) >= 0) return ReadDigits(text, at);
    return ReadChinese(text, at);
}

std::optional<NumberRead> ChineseNumber::ReadChinese(std::u32string_view text, size_t at) {
    size_t p = at;
    int tens = -1;
    const char32_t first = At(text, p);
    if (first == U'十') {
        tens = 1;
        ++p;
    } else if (first == U'廿' || first == U'卅') {
        tens = first == U'廿' ? 2 : 3;
        ++p;
    } else {
        const int digit = ChineseDigit(first);
        if (digit < 0) return std::nullopt;
        ++p;
        // Without 十 behind it a digit stands alone, so "二三" reads as 2 with length 1.
        if (At(text, p) != U'十') return NumberRead{digit, 1};
        tens = digit;
        ++p;
    }
    int value = tens * 10;
    const int unit = ChineseDigit(At(text, p));
    // Only 1 to 9 join the tens: "二十三" gives 20 + 3 with length 3, while in "十零" the 零 is left
    // unread.
    if (unit > 0) {
        value += unit;
        ++p;
    }
    return NumberRead{value, p - at};
}

std::optional<NumberRead> ChineseNumber::ReadYear(std::u32string_view text, size_t at) {
    // A run of five or more Arabic digits comes back empty here and then fails in the loop below,
    // because ChineseDigit knows no Arabic digits.
    if (const auto digits = ReadDigits(text, at)) {
        if (digits->Length == 4) return digits;
        return std::nullopt;
    }
    NumberRead read;
    for (; read.Length < 4; ++read.Length) {
        const int digit = ChineseDigit(At(text, at + read.Length));
        if (digit < 0) return std::nullopt;
        read.Value = read.Value * 10 + digit;
    }
    return read;
}

}  // namespace KeltoProject::Sentence
