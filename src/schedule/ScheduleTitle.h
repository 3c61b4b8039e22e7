#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace KeltoProject::Controllers {

// What a schedule title must be wherever it enters (the editor, kelto-data, import, the speech
// reply): some visible text, on one line, since a line break would split the agenda's rows and
// the calendar's summary; valid UTF-8, since the store's reader refuses anything else; and no
// control characters, which would reach an exported calendar or a terminal raw.
class ScheduleTitle {
  public:
    enum class Fault { None, Blank, LineBreak, NotUtf8, Control };

    // Characters a card can show in full; a longer title is cut where it enters.
    static constexpr size_t kMaxLength = 200;

    static Fault Check(std::string_view title);
    static bool HasControl(std::string_view title);
    // The text with every broken UTF-8 sequence replaced by U+FFFD.
    static std::string Repaired(std::string_view text);
    // The first kMaxLength characters of a valid UTF-8 title.
    static std::string Capped(std::string_view title);
};

}  // namespace KeltoProject::Controllers
