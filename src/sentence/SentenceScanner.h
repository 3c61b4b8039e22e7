#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/sentence/SentenceReading.h"

namespace KeltoProject::Sentence {

// Walks a sentence once, left to right, and takes the words it knows (days, dates, times,
// offsets, repeats, reminders) into a SentenceReading. A word of a kind already taken stays in
// the sentence, so nothing is lost: what no rule placed is the title.
class SentenceScanner {
  public:
    explicit SentenceScanner(std::u32string text);

    void Run();
    const SentenceReading& Reading() const { return _reading; }
    // The characters no rule took, in their order.
    std::u32string Rest() const;

  private:
    struct Duration {
        int Minutes = 0;
        bool WholeDays = false;
        size_t Length = 0;
    };

    size_t ReminderWord(size_t i);
    size_t RepeatWord(size_t i);
    size_t OffsetWord(size_t i);
    size_t DayWord(size_t i);
    size_t WeekdayWord(size_t i);
    size_t DateWord(size_t i);
    size_t MonthWord(size_t i);
    size_t BareDayOfMonth(size_t i);
    size_t PeriodWord(size_t i);
    size_t ClockWord(size_t i);
    size_t MinutesAfterHour(size_t i, int& minute) const;

    std::optional<Duration> ReadDuration(size_t i) const;
    // Weekday named by the character at i (一 … 六, 日, 天, 1 … 7), or -1.
    int WeekdayAt(size_t i) const;
    bool DaySlotFree() const;
    // A number may start at i only where it is not the tail of a longer unplaced one.
    bool NumberMayStart(size_t i) const;
    char32_t At(size_t i) const { return i < _text.size() ? _text[i] : 0; }
    bool Is(size_t i, std::u32string_view word) const;
    // Length of the first of the words found at i, or 0.
    size_t First(size_t i, std::initializer_list<std::u32string_view> words) const;

    std::u32string _text;
    std::vector<bool> _used;
    SentenceReading _reading;
};

}  // namespace KeltoProject::Sentence
