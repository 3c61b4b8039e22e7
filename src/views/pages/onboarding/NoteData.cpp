/*
 * Reads the note list out of JSON text and measures text in UTF-16 units. Parsing is lenient: text
 * that is not an array gives an empty list, and a bad entry is dropped without stopping the ones
 * after it.
 */
#include "src/views/pages/onboarding/NoteData.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace KeltoProject::UiViews::Global::EveryDayNote {

size_t NoteData::Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        // "今" is three bytes (E4 BB 8A) and counts 1; a four-byte emoji counts 2.
        units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
    }
    return units;
}

std::vector<NoteData> NoteData::ParseList(std::string_view json) {
    std::vector<NoteData> notes;
    // With exceptions off, malformed text gives a discarded value, which then fails the is_array()
    // test.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_array()) {
        engine::Log::Warning("note list is not a JSON array");
        return notes;
    }
    for (const auto& item : root) {
        if (!item.is_object()) continue;
        const auto s1 = item.find("s1");
        if (s1 == item.end() || !s1->is_string() || s1->get_ref<const std::string&>().empty())
            continue;
        NoteData note{s1->get<std::string>(), ""};
        // A missing or non-string s2 stays empty, so IsOneLine() holds for the note.
        if (const auto s2 = item.find("s2"); s2 != item.end() && s2->is_string())
            note.s2 = s2->get<std::string>();
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace KeltoProject::UiViews::Global::EveryDayNote
