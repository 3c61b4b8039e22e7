#include "src/schedule/ScheduleTitle.h"

#include <array>

namespace KeltoProject::Controllers {
namespace {

// The ideographic space is what a Chinese keyboard types for a space.
constexpr std::array<std::string_view, 6> kBlanks = {" ",  "\t",       "\v",
                                                     "\f", "\xC2\xA0", "\xE3\x80\x80"};

bool StartsWithBlank(std::string_view text, size_t& length) {
    for (std::string_view blank : kBlanks) {
        if (text.starts_with(blank)) {
            length = blank.size();
            return true;
        }
    }
    return false;
}

}  // namespace

ScheduleTitle::Fault ScheduleTitle::Check(std::string_view title) {
    if (title.find_first_of("\r\n") != std::string_view::npos) return Fault::LineBreak;
    size_t length = 0;
    while (StartsWithBlank(title, length)) title.remove_prefix(length);
    return title.empty() ? Fault::Blank : Fault::None;
}

}  // namespace KeltoProject::Controllers
