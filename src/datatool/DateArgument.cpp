/*
 * Reads dates and minute times of the command line by fixed positions, checking the shape before a
 * DateTime is built. A rejected text becomes a UsageError, which Run answers with the command's
 * usage and status 2.
 */
#include "src/datatool/DateArgument.h"

#include <stdexcept>
#include <string>

#include "src/datatool/Args.h"

namespace KeltoProject::DataTool {

engine::DateTime ParseDateArgument(std::string_view text) {
    // Always throws; the return type only lets the checks below write return bad().
    const auto bad = [&]() -> engine::DateTime {
        throw UsageError("not a date (yyyy-MM-dd): " + std::string(text));
    };
    // The length is tested first, so positions 4 and 7 and the loop below stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return bad();
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') return bad();
            // Builds each number digit by digit: 2025-03-09 gives 2025, 3 and 9.
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    try {
        return engine::DateTime(fields[0], fields[1], fields[2]);
    } catch (const std::out_of_range&) {
        // Digits in the right places can still name no real day, such as 2025-02-30; the user gets
        // the same message for that.
        return bad();
    }
}

engine::DateTime ParseMinuteArgument(const std::string& text, std::string_view option) {
    // Digits exactly where the pattern has them: "+3" or " 3" must not pass for a month.
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd";
    // A wrong length keeps the loop from starting, so text is not read past its end.
    bool shaped = text.size() == pattern.size();
    for (size_t i = 0; shaped && i < pattern.size(); ++i) {
        shaped = pattern[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
    }
    const auto number = [&](size_t at, size_t length) {
        return std::stoi(text.substr(at, length));
    };
    if (shaped) {
        const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
        const int h = number(11, 2), mi = number(14, 2);
        // The month is checked before DaysInMonth gets it. Hour and minute need no lower bound, as
        // two digits cannot be negative.
        if (y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= engine::DateTime::DaysInMonth(y, mo) &&
            h <= 23 && mi <= 59) {
            return engine::DateTime(y, mo, d, h, mi, 0);
        }
    }
    throw UsageError(std::string(option) + " takes yyyy-MM-ddTHH:mm: " + text);
}

}  // namespace KeltoProject::DataTool
