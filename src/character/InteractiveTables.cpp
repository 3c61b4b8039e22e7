/*
 * Turns the four JSON texts into tables whose rows are already linked to each other. Order
 * matters: motion, sentence and touch are parsed first, then the lines get their motions, and the
 * interaction rows are resolved last, because each step looks ids up in tables filled before it.
 * Failures do not stop the load; they pass through one reporting helper and cost a table, a row or
 * a single link.
 */
#include "src/character/InteractiveTables.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace KeltoProject::Controllers {

namespace {

using Json = nlohmann::ordered_json;

// Matched letter for letter against a row's condition. A row spelled differently is still kept,
// but skips the checks and the resolving.
constexpr std::array<std::string_view, 9> kConditions = {
    "open",     "openFirst",   "touch",          "invalidTouch",   "silence",
    "deadline", "addSchedule", "weatherFedback", "festivalFedback"};

// Logging comes first because the push moves `line` away.
void Problem(InteractiveTables& tables, std::string line) {
    engine::Log::Fault("interaction tables: " + line);
    tables.problems.push_back(std::move(line));
}

// A keyed table: member name -> row. A member that does not read is left out on its own.
template <class Row>
std::map<std::string, Row> ParseDict(InteractiveTables& tables, std::string_view text,
                                     const char* name) {
    std::map<std::string, Row> dict;
    // With exceptions off, malformed text comes back as a discarded value. The empty text of a
    // missing resource ends here too.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Problem(tables, std::string(name) + ": not a JSON object");
        return dict;
    }
    for (const auto& [key, value] : json.items()) {
        try {
            Row row = value.template get<Row>();
            // A mismatch is reported but the row stays, filed under its member name: a row under
            // "7" with inner id 8 is found by 7, not by 8.
            if (std::to_string(row.id) != key) {
                Problem(tables, std::string(name) + " " + key + ": inner id " +
                                    std::to_string(row.id) + " differs");
            }
            dict.emplace(key, std::move(row));
        } catch (const Json::exception& e) {
            Problem(tables, std::string(name) + " " + key + ": " + e.what());
        }
    }
    return dict;
}

template <class Row>
bool Resolves(InteractiveTables& tables, const InteractiveItem& row,
              const std::vector<int32_t>& ids, const std::map<std::string, Row>& dict,
              const char* table) {
    bool ok = true;
    // Goes on after a miss so that each missing id is reported: for ids 3 and 9 with only "3" in
    // the table, 9 is named and the result is false. An empty list passes, which lets a row have
    // no touch ids.
    for (int32_t id : ids) {
        if (!dict.count(std::to_string(id))) {
            Problem(tables, "interactive.json " + std::to_string(row.id) + ": no " + table + " " +
                                std::to_string(id));
            ok = false;
        }
    }
    return ok;
}

// A line's own motions: an id that resolves nowhere is left out of them (the line still runs,
// with the rest or with its row's).
void ResolveLineMotions(InteractiveTables& tables) {
    for (auto& [key, line] : tables.sentenceDict) {
        for (int32_t id : line.motion) {
            const auto motion = tables.motionDict.find(std::to_string(id));
            if (motion == tables.motionDict.end()) {
                Problem(tables, "sentence.json " + key + ": no motion " + std::to_string(id));
            } else {
                // Stores a copy, in the order of `motion`, whose own id list keeps the unresolved
                // ids.
                line.motionItems.push_back(motion->second);
            }
        }
    }
}

// Checks a row and fills its resolved rows, so that running it later looks nothing up. Rows
// of an unknown condition never fire, so they stay whatever they hold.
bool Resolve(InteractiveTables& tables, InteractiveItem& row) {
    if (!InteractiveTables::IsKnownCondition(row.condition)) return true;
    bool ok = true;
    if (row.motion.empty()) {
        Problem(tables, "interactive.json " + std::to_string(row.id) + ": no motion");
        ok = false;
    }
    if (row.sentence.empty()) {
        Problem(tables, "interactive.json " + std::to_string(row.id) + ": no sentence");
        ok = false;
    }
    // The call stands left of `&&` so that it runs even when `ok` is already false; swapped, the
    // first problem would hide the later ones.
    ok = Resolves(tables, row, row.motion, tables.motionDict, "motion") && ok;
    ok = Resolves(tables, row, row.sentence, tables.sentenceDict, "sentence") && ok;
    ok = Resolves(tables, row, row.touch, tables.touchDict, "touch") && ok;
    if (!ok) return false;
    row.motionItems = row.GetMotionItems(tables.motionDict);
    row.sentenceItems = row.GetSentenceItems(tables.sentenceDict);
    row.touchItems = row.GetTouchItems(tables.touchDict);
    return true;
}

}  // namespace

bool InteractiveTables::IsKnownCondition(std::string_view condition) {
    for (auto c : kConditions) {
        if (c == condition) return true;
    }
    return false;
}

InteractiveTables InteractiveTables::Parse(std::string_view motionText,
                                           std::string_view sentenceText,
                                           std::string_view touchText,
                                           std::string_view interactiveText) {
    InteractiveTables tables;
    tables.motionDict = ParseDict<MotionItem>(tables, motionText, "motion.json");
    tables.sentenceDict = ParseDict<SentenceItem>(tables, sentenceText, "sentence.json");
    tables.touchDict = ParseDict<TouchItem>(tables, touchText, "touch.json");
    ResolveLineMotions(tables);

    Json json = Json::parse(interactiveText, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        // The three dictionaries filled above are still returned.
        Problem(tables, "interactive.json: not a JSON array");
        return tables;
    }
    for (size_t i = 0; i < json.size(); ++i) {
        auto row = std::make_shared<InteractiveItem>();
        try {
            *row = json[i].get<InteractiveItem>();
        } catch (const Json::exception& e) {
            // Names the row by its position, since its id may be what failed to read.
            Problem(tables, "interactive.json [" + std::to_string(i) + "]: " + e.what());
            continue;
        }
        if (Resolve(tables, *row)) tables.interactiveList.push_back(std::move(row));
    }
    return tables;
}

InteractiveTables InteractiveTables::LoadResources() {
    auto load = [](std::string_view name) {
        auto text = engine::Resources::LoadText(name);
        if (!text) engine::Log::Warning("interaction tables: no resource " + std::string(name));
        return text.value_or(std::string());
    };
    // The loaded strings are temporaries that live until this full expression ends, so the views
    // stay valid throughout Parse.
    return Parse(load("Json/motion"), load("Json/sentence"), load("Json/touch"),
                 load("Json/interactive"));
}

}  // namespace KeltoProject::Controllers
