/*
 * Walks a sentence from left to right and collects the schedule words it knows in _reading. At
 * each position Run offers the text to a fixed row of word readers; the first that returns a
 * length above 0 wins, and its characters are marked in _used. Each slot (day, period, clock,
 * repeat, reminder) is filled once, so a later word of the same kind stays in the text. Rest then
 * returns the unmarked characters, and so it is meaningful only after Run.
 */
#include "src/sentence/SentenceScanner.h"

#include <array>
#include <utility>

#include "engine/base/DateTime.h"
#include "src/sentence/ChineseNumber.h"

namespace KeltoProject::Sentence {
namespace {

using Models::RepeatStatus;

constexpr int kMinutesPerDay = 24 * 60;
// What "一会儿" is taken to mean.
constexpr int kAWhileMinutes = 10;

// A period of None means that the word names only the day and leaves the part of the day open.
struct DayWordEntry {
    std::u32string_view Word;
    int Days;
    DayPeriod Period;
};

// Longest first where one word starts another (大后天 before 后天).
constexpr std::array kDayWords{
    DayWordEntry{U"大后天", 3, DayPeriod::None}, DayWordEntry{U"后天", 2, DayPeriod::None},
    DayWordEntry{U"明天", 1, DayPeriod::None},   DayWordEntry{U"明日", 1, DayPeriod::None},
    DayWordEntry{U"明儿", 1, DayPeriod::None},   DayWordEntry{U"今天", 0, DayPeriod::None},
    DayWordEntry{U"今日", 0, DayPeriod::None},   DayWordEntry{U"今儿", 0, DayPeriod::None},
    DayWordEntry{U"今晚", 0, DayPeriod::Evening}, DayWordEntry{U"今夜", 0, DayPeriod::Evening},
    DayWordEntry{U"今早", 0, DayPeriod::Morning}, DayWordEntry{U"今晨", 0, DayPeriod::Morning},
    DayWordEntry{U"明早", 1, DayPeriod::Morning}, DayWordEntry{U"明晨", 1, DayPeriod::Morning},
    DayWordEntry{U"明晚", 1, DayPeriod::Evening},
};

struct PeriodEntry {
    std::u32string_view Word;
    DayPeriod Period;
};

constexpr std::array kPeriods{
    PeriodEntry{U"早上", DayPeriod::Morning},    PeriodEntry{U"早晨", DayPeriod::Morning},
    PeriodEntry{U"清晨", DayPeriod::Morning},    PeriodEntry{U"上午", DayPeriod::Morning},
    PeriodEntry{U"中午", DayPeriod::Noon},       PeriodEntry{U"下午", DayPeriod::Afternoon},
    PeriodEntry{U"傍晚", DayPeriod::Dusk},       PeriodEntry{U"晚上", DayPeriod::Evening},
    PeriodEntry{U"夜里", DayPeriod::Evening},    PeriodEntry{U"夜晚", DayPeriod::Evening},
    PeriodEntry{U"晚间", DayPeriod::Evening},    PeriodEntry{U"凌晨", DayPeriod::Dawn},
    PeriodEntry{U"半夜", DayPeriod::Midnight},   PeriodEntry{U"午夜", DayPeriod::Midnight},
    PeriodEntry{U"深夜", DayPeriod::Midnight},
};

// "N点" followed by one of these is a word, not a time (一点点, 一点儿, 三点水, 点头).
bool EndsClockWord(char32_t c) {
    return c == U'点' || c == U'儿' || c == U'水' || c == U'头' || c == U'滴';
}

// "早一点", "快一点": a little, not one o'clock.
bool MakesALittle(char32_t c) {
    static constexpr std::u32string_view kWords = U"早晚快慢多少好大小差高低近远轻重有些";
    return kWords.find(c) != std::u32string_view::npos;
}

// "3号楼", "5号线" name a place, not a day.
bool NamesAPlace(char32_t c) {
    static constexpr std::u32string_view kWords = U"楼线门房厅馆口位车床桌机箱店院站台码仓库屋室";
    return kWords.find(c) != std::u32string_view::npos;
}

bool IsAnyDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

}  // namespace

// _used runs parallel to _text, with one flag for each character.
SentenceScanner::SentenceScanner(std::u32string text)
    : _text(std::move(text)), _used(_text.size(), false) {}

bool SentenceScanner::Is(size_t i, std::u32string_view word) const {
    // The bound is tested first because substr throws when it starts beyond the end. A word that
    // would run over the end is compared with a shorter piece and does not match.
    return i <= _text.size() && std::u32string_view(_text).substr(i, word.size()) == word;
}

size_t SentenceScanner::First(size_t i, std::initializer_list<std::u32string_view> words) const {
    // The first match wins, not the longest, so a word that begins another must stand behind it in
    // the list, as 提醒 does behind 提醒我. The 0 for "none" can be added to a position as it is.
    for (const auto word : words) {
        if (Is(i, word)) return word.size();
    }
    return 0;
}

bool SentenceScanner::DaySlotFree() const {
    // An offset such as 半小时后 already fixes the moment, so it blocks the day slot as well.
    return _reading.Day == DayKind::None && !_reading.OffsetMinutes;
}

bool SentenceScanner::NumberMayStart(size_t i) const {
    // Keeps a number from starting inside a numeral that was passed over. "12345" is refused at
    // its first digit, and without this test the next step would read 2345. If the character
    // before belongs to a word already taken, a new number may begin.
    return i == 0 || _used[i - 1] || !ChineseNumber::IsNumeral(_text[i - 1]);
}

void SentenceScanner::Run() {
    size_t i = 0;
    while (i < _text.size()) {
        // The order matters where two readers can start at the same place: "周一到周五" must reach
        // RepeatWord before WeekdayWord takes 周一. A reader that returns 0 must leave _reading
        // unchanged, since the next one tries the same position.
        size_t taken = ReminderWord(i);
        if (taken == 0) taken = RepeatWord(i);
        if (taken == 0) taken = OffsetWord(i);
        if (taken == 0) taken = DayWord(i);
        if (taken == 0) taken = WeekdayWord(i);
        if (taken == 0) taken = DateWord(i);
        if (taken == 0) taken = PeriodWord(i);
        if (taken == 0) taken = ClockWord(i);
        if (taken == 0) {
            ++i;
            continue;
        }
        // Besides Rest, NumberMayStart and ClockWord look at these flags for the character before
        // them, so they have to be set before the scan moves on.
        for (size_t k = i; k < i + taken; ++k) _used[k] = true;
        i += taken;
    }
}

std::u32string SentenceScanner::Rest() const {
    std::u32string rest;
    for (size_t i = 0; i < _text.size(); ++i) {
        if (!_used[i]) rest += _text[i];
    }
    return rest;
}

std::optional<SentenceScanner::Duration> SentenceScanner::ReadDuration(size_t i) const {
    if (!NumberMayStart(i)) return std::nullopt;
    // Tried before the number, which would read 一 as a count of 1 and then find no unit it knows.
    if (const size_t n = First(i, {U"一刻钟"})) return Duration{15, false, n};
    size_t p = i;
    int count = 0;
    bool half = false;
    if (At(p) == U'半') {
        half = true;
        ++p;
    } else {
        const auto number = ChineseNumber::Read(_text, p);
        if (!number) return std::nullopt;
        count = number->Value;
        p += number->Length;
    }
    const bool counted = At(p) == U'个';
    if (counted) ++p;
    // The half may stand before or after 个, but counts once: "半个小时" is 30 minutes, "一个半小时" is 60 +
    // 30 = 90.
    if (!half && At(p) == U'半') {
        half = true;
        ++p;
    }
    if (const size_t n = First(p, {U"小时", U"钟头"})) {
        return Duration{count * 60 + (half ? 30 : 0), false, p + n - i};
    }
    // Half goes with hours only; 半天 and 半个星期 are no durations here.
    if (half) return std::nullopt;
    // Minutes and days take no 个, while hours and weeks may have one.
    if (const size_t n = counted ? 0 : First(p, {U"分钟", U"分"})) {
        return Duration{count, false, p + n - i};
    }
    if (const size_t n = counted ? 0 : First(p, {U"天"})) {
        return Duration{count * kMinutesPerDay, true, p + n - i};
    }
    if (const size_t n = First(p, {U"星期", U"礼拜", U"周"})) {
        // The count has at most four digits, so even 9999 weeks, 100,789,920 minutes, fit into a
        // 32-bit int.
        return Duration{count * 7 * kMinutesPerDay, true, p + n - i};
    }
    return std::nullopt;
}

size_t SentenceScanner::ReminderWord(size_t i) {
    if (_reading.Advance) return 0;
    // The refusals come first and are stored as -2, which keeps them apart from an Advance that
    // was never set.
    if (const size_t n = First(i, {U"不需要提醒", U"不用提醒", U"不要提醒", U"无需提醒",
                                   U"不必提醒", U"别提醒", U"不提醒"})) {
        _reading.Advance = -2;
        return n;
    }
    size_t p = i;
    const bool ahead = Is(p, U"提前");
    if (ahead) p += 2;
    const auto duration = ReadDuration(p);
    if (!duration) return 0;
    p += duration->Length;
    if (!ahead) {
        // "十分钟前提醒我": the word 前 and the word for reminding are what make it one.
        if (At(p) != U'前') return 0;
        ++p;
        // Only a look ahead: "十分钟前到" has no word for reminding and stays in the text. The word
        // itself is taken below.
        if (!First(p, {U"提醒", U"通知", U"叫我"})) return 0;
    }
    // After 提前 the reminding word may be missing, and then this adds 0. "十分钟前提醒我" takes 3 + 1 + 3
    // = 7 characters.
    p += First(p, {U"提醒我", U"通知我", U"提醒", U"通知", U"叫我"});
    _reading.Advance = duration->Minutes;
    return p - i;
}

size_t SentenceScanner::RepeatWord(size_t i) {
    if (_reading.Repeat != RepeatStatus::NoRepeat || _reading.Workdays) return 0;
    // These phrases have to be tried before 每周 below, which would read 每周一到周五 as every Monday.
    if (const size_t n = First(i, {U"每个工作日", U"每工作日", U"工作日", U"每周一到周五",
                                   U"周一到周五", U"周一至周五"})) {
        _reading.Workdays = true;
        // The rule is noted even when a day was named earlier, but that day is kept.
        if (DaySlotFree()) _reading.Day = DayKind::Workday;
        return n;
    }
    if (const size_t n = First(i, {U"每天", U"每日", U"天天"})) {
        _reading.Repeat = RepeatStatus::EveryDay;
        return n;
    }
    if (const size_t n = First(i, {U"每晚", U"每早"})) {
        _reading.Repeat = RepeatStatus::EveryDay;
        // A part of the day said earlier is not overwritten.
        if (_reading.Period == DayPeriod::None) {
            _reading.Period = At(i + 1) == U'晚' ? DayPeriod::Evening : DayPeriod::Morning;
        }
        return n;
    }
    if (const size_t n = First(i, {U"每个星期", U"每个礼拜", U"每星期", U"每礼拜", U"每个周",
                                   U"每周"})) {
        _reading.Repeat = RepeatStatus::EveryWeek;
        const int weekday = WeekdayAt(i + n);
        // 每周 still sets the rule when no weekday follows or the day is already known; what comes
        // after it is then left for the other readers.
        if (weekday < 0 || !DaySlotFree()) return n;
        _reading.Day = DayKind::Weekday;
        _reading.Weekday = weekday;
        // -1 asks for the nearest such weekday, which the resolver may move on by whole weeks.
        _reading.WeekOffset = -1;
        return n + 1;
    }
    if (const size_t n = First(i, {U"每个月", U"每月"})) {
        _reading.Repeat = RepeatStatus::EveryMonth;
        const size_t p = i + n + (At(i + n) == U'的' ? 1 : 0);
        const auto day = ChineseNumber::Read(_text, p);
        const size_t mark = day ? First(p + day->Length, {U"号", U"日"}) : 0;
        // Without a usable day only 每月 itself is taken, and a 的 behind it stays in the text.
        if (mark == 0 || day->Value < 1 || day->Value > 31 || !DaySlotFree()) return n;
        _reading.Day = DayKind::MonthDay;
        _reading.DayOfMonth = day->Value;
        // For "每月5号" this is 2 + 1 + 1 = 4 characters. MonthSaid stays false, so a day already
        // past moves on to a later month.
        return p + day->Length + mark - i;
    }
    return 0;
}

size_t SentenceScanner::OffsetWord(size_t i) {
    // An offset in hours or minutes is a complete time of its own, so it is not read once a day or
    // an hour is known.
    if (!DaySlotFree() || _reading.Hour >= 0) return 0;
    if (const size_t n = First(i, {U"过一会儿", U"等一会儿", U"待一会儿", U"一会儿", U"待会儿",
                                   U"等会儿", U"待会", U"等会"})) {
        _reading.OffsetMinutes = kAWhileMinutes;
        return n;
    }
    const size_t pass = At(i) == U'过' ? 1 : 0;
    const auto duration = ReadDuration(i + pass);
    if (!duration) return 0;
    const size_t p = i + pass + duration->Length;
    const size_t after = First(p, {U"以后", U"之后", U"后"});
    // One of 过 or 后 is needed. A bare "三十分钟" may be how long something lasts and stays in the
    // text.
    if (after == 0 && pass == 0) return 0;
    // Whole days fill only the day slot, so a clock time can still follow, as in "三天后下午三点". "一周后"
    // is 10080 / 1440 = 7 days.
    if (duration->WholeDays) {
        _reading.Day = DayKind::Relative;
        _reading.RelativeDays = duration->Minutes / kMinutesPerDay;
    } else {
        _reading.OffsetMinutes = duration->Minutes;
    }
    return p + after - i;
}

size_t SentenceScanner::DayWord(size_t i) {
    if (!DaySlotFree()) return 0;
    for (const auto& entry : kDayWords) {
        if (!Is(i, entry.Word)) continue;
        _reading.Day = DayKind::Relative;
        _reading.RelativeDays = entry.Days;
        if (entry.Period != DayPeriod::None && _reading.Period == DayPeriod::None) {
            _reading.Period = entry.Period;
        }
        return entry.Word.size();
    }
    return 0;
}

int SentenceScanner::WeekdayAt(size_t i) const {
    const char32_t c = At(i);
    if (c == U'日' || c == U'天' || c == U'7') return 0;
    if (c >= U'1' && c <= U'6') return static_cast<int>(c - U'0');
    const int digit = ChineseNumber::ChineseDigit(c);
    // ChineseDigit reads 两 as 2, but nobody says 周两, so it is shut out by hand. 零 and 七 fall
    // outside the range.
    return digit >= 1 && digit <= 6 && c != U'两' ? digit : -1;
}

size_t SentenceScanner::WeekdayWord(size_t i) {
    if (!DaySlotFree()) return 0;
    // Longer words come first, or 下 would match the start of 下下个 and the 周 behind it would not be
    // found.
    static constexpr std::array<std::pair<std::u32string_view, int>, 7> kWeeks{{
        {U"下下个", 2}, {U"下下", 2}, {U"下个", 1}, {U"下", 1}, {U"这个", 0}, {U"这", 0},
        {U"本", 0},
    }};
    size_t p = i;
    // Stays -1 when no week is named, which the resolver takes as the nearest such day.
    int week = -1;
    for (const auto& [word, offset] : kWeeks) {
        if (Is(p, word)) {
            p += word.size();
            week = offset;
            break;
        }
    }
    const size_t head = First(p, {U"星期", U"礼拜", U"周"});
    if (head == 0) return 0;
    p += head;
    int weekday = WeekdayAt(p);
    // 周末 counts as Saturday. The check of the character before 末 limits this to 周, so 星期末 is not
    // read.
    if (weekday < 0 && At(p) == U'末' && _text[p - 1] == U'周') weekday = 6;
    if (weekday < 0) return 0;
    _reading.Day = DayKind::Weekday;
    _reading.Weekday = weekday;
    _reading.WeekOffset = week;
    return p + 1 - i;
}

size_t SentenceScanner::DateWord(size_t i) {
    if (!DaySlotFree()) return 0;
    // Tried before the test for numbers, because these phrases begin with a word.
    if (const size_t n = MonthWord(i)) return n;
    if (!NumberMayStart(i)) return 0;
    size_t p = i;
    int year = 0;
    // Four digits are a year only with 年 behind them; otherwise p stays put and the same digits
    // are tried as a month.
    if (const auto y = ChineseNumber::ReadYear(_text, p); y && At(p + y->Length) == U'年') {
        year = y->Value;
        p += y->Length + 1;
    }
    const auto month = ChineseNumber::Read(_text, p);
    if (month && month->Value >= 1 && month->Value <= 12) {
        const size_t q = p + month->Length;
        const char32_t mark = At(q);
        const auto day = mark == U'月' ? ChineseNumber::Read(_text, q + 1) : std::nullopt;
        // The short form wants Arabic digits on both sides and no year before it, so "三.五" is not
        // a date.
        const bool dotted = (mark == U'.' || mark == U'/') && IsAnyDigit(At(p)) &&
                            IsAnyDigit(At(q + 1)) && year == 0;
        const auto digits = dotted ? ChineseNumber::ReadDigits(_text, q + 1) : std::nullopt;
        size_t end = 0;
        int dayValue = 0;
        // The 号 or 日 is required after 月. In "3月5日" q is 1, and the end is 1 + 2 + 1 = 4.
        if (day && First(q + 1 + day->Length, {U"号", U"日"})) {
            end = q + 2 + day->Length;
            dayValue = day->Value;
        } else if (digits && digits->Length <= 2) {
            end = q + 1 + digits->Length;
            dayValue = digits->Value;
            // "3.5小时", "1.5倍": a decimal, not a date.
            const char32_t next = At(end);
            if (next == U'.' || next == U'/' || IsAnyDigit(next) ||
                std::u32string_view(U"小个分天元倍米%").find(next) != std::u32string_view::npos) {
                end = 0;
            }
        }
        // Without a year, 29 February has to pass, so the length of the month is taken from a leap
        // year; the resolver then looks for a year that has the day. With a year, that year
        // decides, and "2025年2月29日" is no date.
        const int leapYear = 2000;
        if (end != 0 && dayValue >= 1 &&
            dayValue <= engine::DateTime::DaysInMonth(year ? year : leapYear, month->Value)) {
            _reading.Day = DayKind::Date;
            _reading.Year = year;
            _reading.Month = month->Value;
            _reading.DayOfMonth = dayValue;
            return end - i;
        }
    }
    // Reached for numbers that made no month and day, such as "15号". After a year the number at i
    // is that year, so there is no day to try.
    return year == 0 ? BareDayOfMonth(i) : 0;
}

size_t SentenceScanner::MonthWord(size_t i) {
    int offset = 0;
    size_t n = First(i, {U"下个月", U"下月"});
    if (n != 0) {
        offset = 1;
    } else {
        n = First(i, {U"这个月", U"本月"});
    }
    if (n == 0) {
        const size_t end = First(i, {U"月底", U"月末"});
        if (end == 0) return 0;
        _reading.Day = DayKind::MonthEnd;
        _reading.MonthOffset = 0;
        return end;
    }
    if (const size_t end = First(i + n, {U"底", U"末"})) {
        _reading.Day = DayKind::MonthEnd;
        _reading.MonthOffset = offset;
        return n + end;
    }
    const size_t p = i + n + (At(i + n) == U'的' ? 1 : 0);
    const auto day = ChineseNumber::Read(_text, p);
    // "下个月" without a day names no date, so nothing is taken and the words stay in the text.
    if (!day || day->Value < 1 || day->Value > 31 || !First(p + day->Length, {U"号", U"日"})) {
        return 0;
    }
    _reading.Day = DayKind::MonthDay;
    // Tells the resolver to keep to this month and not to roll on to a later one.
    _reading.MonthSaid = true;
    _reading.MonthOffset = offset;
    _reading.DayOfMonth = day->Value;
    return p + day->Length + 1 - i;
}

size_t SentenceScanner::BareDayOfMonth(size_t i) {
    // After a month that did not make a date ("2月30日"), the day is not one on its own.
    if (i > 0 && _text[i - 1] == U'月') return 0;
    const auto day = ChineseNumber::Read(_text, i);
    if (!day || day->Value < 1 || day->Value > 31) return 0;
    const size_t p = i + day->Length;
    // On "3号楼" or "5号线" this gives up, so the name stays whole in the text.
    if (!First(p, {U"号", U"日"}) || NamesAPlace(At(p + 1))) return 0;
    _reading.Day = DayKind::MonthDay;
    _reading.MonthSaid = false;
    _reading.DayOfMonth = day->Value;
    return day->Length + 1;
}

size_t SentenceScanner::PeriodWord(size_t i) {
    // The first part of the day wins, and after an offset none is needed.
    if (_reading.Period != DayPeriod::None || _reading.OffsetMinutes) return 0;
    for (const auto& entry : kPeriods) {
        if (Is(i, entry.Word)) {
            _reading.Period = entry.Period;
            return entry.Word.size();
        }
    }
    return 0;
}

size_t SentenceScanner::ClockWord(size_t i) {
    if (_reading.Hour >= 0 || _reading.OffsetMinutes || !NumberMayStart(i)) return 0;
    if (const auto hour = ChineseNumber::ReadDigits(_text, i)) {
        const size_t colon = i + hour->Length;
        const auto minute = (At(colon) == U':' || At(colon) == U'：')
                                ? ChineseNumber::ReadDigits(_text, colon + 1)
                                : std::nullopt;
        // Exactly two minute digits with no third behind them: "9:05" passes, "9:5" and "9:050" do
        // not. 24 is allowed as an hour, and the resolver carries it to 00:00 of the next day.
        if (minute && minute->Length == 2 && hour->Value <= 24 && minute->Value <= 59 &&
            !IsAnyDigit(At(colon + 3))) {
            _reading.Hour = hour->Value;
            _reading.Minute = minute->Value;
            // The resolver then takes the hour as written, so "9:00" is not moved to the evening.
            _reading.TwentyFourHour = true;
            return colon + 3 - i;
        }
    }
    const auto hour = ChineseNumber::Read(_text, i);
    if (!hour || hour->Value > 24) return 0;
    const size_t mark = i + hour->Length;
    if (At(mark) == U'点') {
        if (EndsClockWord(At(mark + 1))) return 0;
        // Only an unused character before 一 counts. In "早一点" this is no time, but in "明早一点" the 早
        // was taken with 明早, and one o'clock stands.
        if (_text[i] == U'一' && hour->Length == 1 && i > 0 && !_used[i - 1] &&
            MakesALittle(_text[i - 1])) {
            return 0;
        }
    } else if (At(mark) != U'时' || First(mark + 1, {U"候", U"间"})) {
        return 0;
    }
    int minute = 0;
    // `minute` keeps its 0 when nothing after the hour is a minute.
    size_t end = mark + 1 + MinutesAfterHour(mark + 1, minute);
    // "三点多" is still three; "五点前交报告" is due at five.
    end += First(end, {U"之前", U"以前", U"前", U"多"});
    _reading.Hour = hour->Value;
    _reading.Minute = minute;
    return end - i;
}

// Returns how many characters belong to the minutes and writes `minute` only when it has found
// some. On 0 the hour stands alone, and the text behind it is left to the other readers.
size_t SentenceScanner::MinutesAfterHour(size_t i, int& minute) const {
    if (At(i) == U'半') {
        minute = 30;
        return 1;
    }
    if (const size_t n = First(i, {U"一刻", U"三刻"})) {
        minute = At(i) == U'一' ? 15 : 45;
        return n;
    }
    // These are taken along with the hour and leave the caller's 0 in place.
    if (At(i) == U'整' || At(i) == U'钟') return 1;
    // "三点零五分" has 零 skipped here and then reads 5, so 零, 五 and 分 make 3 characters.
    const size_t zero = At(i) == U'零' || At(i) == U'〇' ? 1 : 0;
    const auto number = ChineseNumber::Read(_text, i + zero);
    if (!number || number->Value > 59) return 0;
    const size_t end = i + zero + number->Length;
    const size_t unit = First(end, {U"分钟", U"分"});
    // "三点十一长假计划": the holiday, not eleven past three.
    if (unit == 0 && number->Value == 11 && First(end, {U"长假", U"假期", U"黄金周"})) return 0;
    const bool digits = IsAnyDigit(At(i + zero));
    // A lone Chinese digit after the hour ("三点一") is no minute anyone says.
    if (unit == 0 && !digits && zero == 0 && number->Value < 10) return 0;
    // 零 goes only before a single digit: "零五" is 5, "零十五" is no minute.
    if (zero && number->Value > 9) return 0;
    minute = number->Value;
    return end + unit - i;
}

}  // namespace KeltoProject::Sentence
