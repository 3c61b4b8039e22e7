/*
 * Turns a reply time written relative to a given moment into Unix seconds. The text is read token
 * by token against the local calendar form of that moment: steps add to its day, hour or minute,
 * and a clock time overwrites hour and minute. The sums may push a field out of range, which the
 * closing mktime call folds back into a real date.
 */
#include "server/ReplyTime.h"

#include <charconv>
#include <ctime>
#include <string>

namespace KeltoProject::DevServer {
namespace {

std::optional<int> Number(std::string_view digits) {
    int value = 0;
    // The six-digit limit keeps a single step far below what an int can hold.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int64_t> ReplyTime::Resolve(std::string_view text, int64_t now) {
    const std::time_t base = static_cast<std::time_t>(now);
    std::tm local{};
    if (!localtime_r(&base, &local)) return std::nullopt;
    bool any = false, clockSet = false;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(at, end - at);
        at = end;
        if (token.front() == '+' && token.size() >= 3) {
            const auto n = Number(token.substr(1, token.size() - 2));
            // Steps must come before the clock time: "+1d 15:00" is taken, "15:00 +1d" is refused.
            if (!n || clockSet) return std::nullopt;
            switch (token.back()) {
                case 'd':
                    local.tm_mday += *n;
                    break;
                case 'h':
                    local.tm_hour += *n;
                    break;
                case 'm':
                    local.tm_min += *n;
                    break;
                default:
                    return std::nullopt;
            }
        } else if (token.size() == 5 && token[2] == ':') {
            const auto h = Number(token.substr(0, 2));
            const auto m = Number(token.substr(3, 2));
            if (!h || !m || *h > 23 || *m > 59 || clockSet) return std::nullopt;
            local.tm_hour = *h;
            local.tm_min = *m;
            // A bare step such as "+30m" keeps the current seconds, while a clock time starts on
            // the full minute.
            local.tm_sec = 0;
            clockSet = true;
        } else {
            return std::nullopt;
        }
        any = true;
    }
    if (!any) return std::nullopt;
    local.tm_isdst = -1;  // mktime works out whether that day keeps summer time
    // From the 31st, "+1d" gives day 32, which becomes the 1st of the next month.
    const std::time_t out = std::mktime(&local);
    if (out == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(out);
}

}  // namespace KeltoProject::DevServer
