// The dates of kelto-data's lunar command: one command-line word a line, taken as the command
// takes them (options out, one or two positional dates), then the lunar date and festival of
// each date the calendar covers. UsageError is the documented answer to a wrong command line.
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "src/datatool/Args.h"
#include "src/datatool/DateArgument.h"
#include "src/schedule/LunDay.h"
#include "src/schedule/LunarCalendar.h"
#include "src/schedule/LunisolarCalendar.h"

namespace {

using namespace KeltoProject::DataTool;
using KeltoProject::Commons::LunarCalendar;
using KeltoProject::Commons::LunDay;
using KeltoProject::Commons::LunisolarCalendar;

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

void Lunar(const engine::DateTime& day) {
    if (!LunisolarCalendar::IsSupported(day)) return;
    KeltoProject::Fuzz::Expect(!LunDay::GetLunarCalendarStr(day).empty(),
                               "a covered day has a lunar date");
    LunarCalendar::GetFestival(day);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Args args(Words(KeltoProject::Fuzz::TextOf(data, size)));
    try {
        args.TakeOption("--data-dir");
        args.TakeFlag("--help");
        for (const auto& word : args.Positionals(1, 2)) Lunar(ParseDateArgument(word));
    } catch (const UsageError&) {
    }
    return 0;
}
