#pragma once

#include <string_view>

namespace KeltoProject::Controllers {

// What a schedule title must be wherever it is typed (the editor, kelto-data): some visible
// text, on one line, since a line break would split the agenda's rows and the calendar's summary.
class ScheduleTitle {
  public:
    enum class Fault { None, Blank, LineBreak };

    static Fault Check(std::string_view title);
};

}  // namespace KeltoProject::Controllers
