#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KeltoProject::UiViews::Global::EveryDayNote {

// One note of the day: a first line (or the whole note) and an optional second line.
struct NoteData {
    std::string s1;
    std::string s2;

    bool IsOneLine() const { return s2.empty(); }
    // Lengths in characters as the phone counts them (UTF-16 units).
    static size_t Length(std::string_view utf8);

    // The notes of a JSON array of {"s1", "s2"} objects. Anything unreadable gives no notes;
    // entries without a first line are skipped.
    static std::vector<NoteData> ParseList(std::string_view json);
};

}  // namespace KeltoProject::UiViews::Global::EveryDayNote
