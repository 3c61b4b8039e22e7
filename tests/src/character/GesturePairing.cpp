/*
 * Cross-checks three things about each spoken line: its wording, its tags and the motions it
 * carries. GestureMismatches walks the raw sentence JSON for the tags, looks up the loaded row
 * under the same key for the text and motions, and joins them into one Line. That Line goes
 * through CheckTags and then CheckHand, which append to one shared list. A single line can
 * therefore yield several messages, and a line that passes yields none.
 */
#include "tests/src/character/GesturePairing.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace KeltoProject::Testing {

namespace {

using Names = std::set<std::string>;

// What a tag says the line does, and the motions that show it.
const std::map<std::string, Names> kFitting = {
    {"greet", {"Wave", "Bow", "Nod"}},
    {"wave", {"Wave"}},
    {"highFive", {"HighFive"}},
    {"hand", {"OfferHandL", "OfferHandR"}},
    {"shy", {"Shy"}},
    {"cross", {"PoutTurn"}},
    {"sleepy", {"Yawn"}},
    {"think", {"Think", "Tilt"}},
    {"surprise", {"Surprised"}},
    {"cheer", {"Hop", "Laugh"}},
};

// Motions that say something by themselves: they go only with a line whose tags say it too.
const std::map<std::string, Names> kTelling = {
    {"Wave", {"wave", "greet"}}, {"HighFive", {"highFive"}}, {"OfferHandL", {"hand"}},
    {"OfferHandR", {"hand"}},    {"PoutTurn", {"cross"}},    {"Shy", {"shy"}},
    {"Yawn", {"sleepy"}},
};

// Words that give a line its tag, so that a new line with them cannot go untagged.
const std::pair<const char*, const char*> kWords[] = {
    {"挥", "wave"},   {"嗨", "wave"},    {"击掌", "highFive"}, {"击个掌", "highFive"},
    {"牵手", "hand"}, {"拉钩", "hand"},  {"生气", "cross"},    {"不好意思", "shy"},
};

struct Line {
    std::string key;
    std::string text;
    Names tags;
    Names motions;
};

// Checks in three directions: each tag needs a motion that shows it, each motion needs a tag it
// fits, and each telling word needs its tag. A line tagged highFive with HighFive and Wave passes
// the first check, but the second reports Wave.
void CheckTags(const Line& line, std::vector<std::string>& out) {
    for (const auto& tag : line.tags) {
        const auto fitting = kFitting.find(tag);
        if (fitting == kFitting.end()) {
            out.push_back(line.key + ": unknown tag " + tag);
            continue;
        }
        bool shown = false;
        for (const auto& motion : line.motions) shown = shown || fitting->second.count(motion);
        if (!shown) out.push_back(line.key + ": no motion shows " + tag);
    }
    for (const auto& motion : line.motions) {
        // With no tags, a motion passes unless kTelling lists it: Nod is fine, PoutTurn is not.
        // Once there are tags, even a plain motion must fit one of them, so Nod beside the sole
        // tag "hand" is reported.
        bool fits = line.tags.empty() && !kTelling.count(motion);
        for (const auto& tag : line.tags) {
            const auto fitting = kFitting.find(tag);
            fits = fits || (fitting != kFitting.end() && fitting->second.count(motion));
        }
        if (!fits) out.push_back(line.key + ": " + motion + " does not go with its words");
    }
    for (const auto& [word, tag] : kWords) {
        if (line.text.find(word) != std::string::npos && !line.tags.count(tag)) {
            out.push_back(line.key + ": says " + word + " but is not tagged " + tag);
        }
    }
}

// An offered hand is the one tapped: every touch row with the line names one hand, that side.
void CheckHand(const Line& line, const Controllers::InteractiveTables& tables,
               std::vector<std::string>& out) {
    if (!line.tags.count("hand")) return;
    for (const auto& row : tables.interactiveList) {
        // Rows refer to lines by number while the JSON keys them by string. The key of a line
        // tagged "hand" must therefore be numeric, or std::stoi throws.
        if (std::find(row->sentence.begin(), row->sentence.end(), std::stoi(line.key)) ==
            row->sentence.end()) {
            continue;
        }
        Names hands;
        for (const auto& touch : row->touchItems) {
            if (touch.part == "HandL" || touch.part == "HandR") hands.insert(touch.part);
        }
        // HandL alone gives OfferHandL. A row that touches both hands or neither leaves this empty
        // and is reported whatever the motion is.
        const std::string wanted = hands.size() == 1 ? "Offer" + *hands.begin() : "";
        if (wanted.empty() || line.motions != Names{wanted}) {
            out.push_back(line.key + ": row " + std::to_string(row->id) +
                          " needs the tapped hand offered");
        }
    }
}

}  // namespace

std::vector<std::string> GestureMismatches(const Controllers::InteractiveTables& tables,
                                           std::string_view sentenceText) {
    std::vector<std::string> out;
    const auto json = nlohmann::ordered_json::parse(sentenceText);
    for (const auto& [key, row] : json.items()) {
        const auto loaded = tables.sentenceDict.find(key);
        if (loaded == tables.sentenceDict.end()) continue;  // the tables' own check reports it
        // A line without "tags" counts as untagged, so its motions must be plain ones.
        Line line{key, loaded->second.text, row.value("tags", Names()), {}};
        for (const auto& motion : loaded->second.motionItems) line.motions.insert(motion.trigger);
        if (line.motions.empty()) out.push_back(key + ": carries no motion");
        CheckTags(line, out);
        CheckHand(line, tables, out);
    }
    return out;
}

}  // namespace KeltoProject::Testing
