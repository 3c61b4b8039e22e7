/*
 * Prints the lunar date and festival for each day of a range. Both ends are parsed and checked
 * before the first line is printed, so a wrong range gives an error and no partial list.
 */
#include <ostream>
#include <stdexcept>

#include "engine/base/DateTime.h"
#include "src/datatool/Commands.h"
#include "src/datatool/DateArgument.h"
#include "src/schedule/LunDay.h"
#include "src/schedule/LunarCalendar.h"
#include "src/schedule/LunisolarCalendar.h"

namespace KeltoProject::DataTool {
namespace {

using Commons::LunisolarCalendar;
using engine::DateTime;

int PrintLunar(Args& args, Io& io) {
    const auto words = args.Positionals(1, 2);
    const DateTime from = ParseDateArgument(words[0]);
    const DateTime to = words.size() > 1 ? ParseDateArgument(words[1]) : from;
    // With one word, to equals from and this test is false, so words[1] is read only when it
    // exists.
    if (to < from) throw UsageError("TO (" + words[1] + ") is before FROM (" + words[0] + ")");
    // The calendar covers one unbroken span, so checking the two ends also covers the days between
    // them.
    for (const DateTime& end : {from, to}) {
        if (!LunisolarCalendar::IsSupported(end)) {
            io.err << "kelto-data lunar: " << end.ToString("yyyy-MM-dd")
                   << " is outside the lunar calendar, which covers 1901-02-19 to 2101-01-28\n";
            return 1;
        }
    }
    // Both ends are included: 2025-01-28 to 2025-01-30 prints three lines.
    for (DateTime day = from; day <= to; day = day.AddDays(1)) {
        io.out << day.ToString("yyyy-MM-dd") << '\t' << Commons::LunDay::GetLunarCalendarStr(day)
               << '\t' << Commons::LunarCalendar::GetFestival(day) << '\n';
    }
    return 0;
}

}  // namespace

Command LunarCommand() {
    return {"lunar", "FROM [TO]",
            "print the lunar date and festival of every day from FROM to TO (yyyy-MM-dd, "
            "default TO = FROM), one line a day: date, lunar date, festival",
            PrintLunar};
}

}  // namespace KeltoProject::DataTool
