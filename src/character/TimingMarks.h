#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::Controllers {

// A first-run line cut into pieces shown one after another: each piece ends with a mark such as
// "|2.5|" (bar, digit, any one character, digit, bar) giving its seconds on screen.
class TimingMarks {
  public:
    // Every mark in order, left to right without overlaps.
    static std::vector<std::string> Find(std::string_view text);
    // The text cut at every occurrence of any of `marks`, empty pieces dropped.
    static std::vector<std::string> Split(std::string_view text,
                                          const std::vector<std::string>& marks);
    // "|2.5|" -> 2.5; none when the middle does not make a decimal number.
    static std::optional<float> Seconds(std::string_view mark);
};

}  // namespace KeltoProject::Controllers
