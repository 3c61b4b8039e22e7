/*
 * Builds a short text from a parsed sentence: the day, the time, the repeat rule if there is one,
 * and the reminder if there is something to say about it. Of joins the parts with single spaces
 * and leaves out empty ones.
 */
#include "src/sentence/RecognizedWords.h"

namespace KeltoProject::Sentence {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

std::string RecognizedWords::Of(const ParsedSentence& parsed, const engine::DateTime& now) {
    if (!parsed.When) return "";
    // Both sides are cut to their dates, because DayWords compares them for equality and a time of
    // day would break the match.
    std::string words = DayWords(parsed.When->Date(), now.Date()) + " " +
                        parsed.When->ToString("HH:mm");
    switch (parsed.Repeat) {
        case Models::RepeatStatus::EveryDay: words += " 每天"; break;
        case Models::RepeatStatus::EveryWeek: words += " 每周"; break;
        case Models::RepeatStatus::EveryMonth: words += " 每月"; break;
        case Models::RepeatStatus::NoRepeat: break;
    }
    const std::string reminder = ReminderWords(parsed.AdvanceMinutes);
    if (!reminder.empty()) words += " " + reminder;
    return words;
}

std::string RecognizedWords::DayWords(const engine::DateTime& day, const engine::DateTime& today) {
    if (day == today) return "今天";
    if (day == today.AddDays(1)) return "明天";
    if (day == today.AddDays(2)) return "后天";
    return day.ToString(day.Year() == today.Year() ? "M月d日" : "yyyy年M月d日");
}

std::string RecognizedWords::ReminderWords(int minutes) {
    // Has to come before the test below, which would swallow -2 as "nothing to say".
    if (minutes == -2) return "不提醒";
    if (minutes <= 0) return "";
    // The largest unit that divides evenly is used: 1440 gives 1天, 120 gives 2小时, and 90 stays
    // 90分钟.
    if (minutes % kMinutesPerDay == 0) return "提前" + std::to_string(minutes / kMinutesPerDay) + "天";
    if (minutes % 60 == 0) return "提前" + std::to_string(minutes / 60) + "小时";
    return "提前" + std::to_string(minutes) + "分钟";
}

}  // namespace KeltoProject::Sentence
