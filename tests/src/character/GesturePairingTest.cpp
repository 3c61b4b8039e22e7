/*
 * Tests the pairing check twice: on one-line tables built for each case, and on the tables the app
 * ships. The small cases go through Mismatches, which builds the JSON, parses it and returns the
 * messages. The shipped tables must give no message at all, and each one found is reported as its
 * own failure.
 */
#include "tests/src/character/GesturePairing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace KeltoProject::Testing {
namespace {

using Controllers::InteractiveTables;

const char* kMotions = R"({
  "1": {"id": 1, "name": "", "trigger": "Wave"},
  "2": {"id": 2, "name": "", "trigger": "Nod"},
  "3": {"id": 3, "name": "", "trigger": "HighFive"},
  "4": {"id": 4, "name": "", "trigger": "OfferHandL"},
  "5": {"id": 5, "name": "", "trigger": "OfferHandR"},
  "6": {"id": 6, "name": "", "trigger": "PoutTurn"}})";
const char* kTouches = R"({
  "6": {"id": 6, "name": "", "part": "HandL"},
  "7": {"id": 7, "name": "", "part": "HandR"}})";

// One line in the left hand's row, with its motions and tags as given.
std::vector<std::string> Mismatches(const std::string& text, const std::string& motions,
                                    const std::string& tags) {
    // Motions and tags are spliced in as ready JSON arrays, the text as a bare string that must
    // need no escaping. The same string then feeds both the parser and the check, so the keys
    // agree.
    const std::string sentence = R"({"10": {"id": 10, "text": ")" + text +
                                 R"(", "duration": 3, "motion": )" + motions +
                                 R"(, "tags": )" + tags + "}}";
    const auto tables = InteractiveTables::Parse(
        kMotions, sentence, kTouches,
        R"([{"id": 1, "condition": "touch", "touch": [6], "motion": [2], "sentence": [10]}])");
    return GestureMismatches(tables, sentence);
}

TEST(GesturePairing, ALineWhoseMotionsContradictItsWordsIsNamed) {
    struct Case {
        const char* what;
        const char* text;
        const char* motions;
        const char* tags;
        const char* found;  // "" when the line is paired
    };
    // The row touches part 6, HandL, so only motion 4 satisfies the "hand" tag. Motion 5 also fits
    // that tag, which leaves the hand check alone to object.
    const Case cases[] = {
        {"paired", "要牵手吗？", "[4]", R"(["hand"])", ""},
        {"plain words, a plain motion", "你好暖和", "[2]", "[]", ""},
        {"a high five with her arms down", "击个掌吧", "[1]", R"(["highFive"])",
         "no motion shows highFive"},
        {"a wave beside the tagged motion", "击个掌吧", "[3, 1]", R"(["highFive"])",
         "Wave does not go with its words"},
        {"a pout on a line that is not cross", "好呀", "[6]", "[]", "PoutTurn does not go"},
        {"waving words without the tag", "向你挥挥手", "[1]", "[]", "says 挥"},
        {"the other hand offered", "要牵手吗？", "[5]", R"(["hand"])",
         "needs the tapped hand offered"},
        {"a misspelt tag", "好呀", "[2]", R"(["wavy"])", "unknown tag wavy"},
        {"no motion at all", "好呀", "[]", "[]", "carries no motion"},
    };
    for (const auto& c : cases) {
        const auto found = Mismatches(c.text, c.motions, c.tags);
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(found.empty()) << c.what << ": " << found.front();
            continue;
        }
        // A case may give more messages than the one it looks for: the high five shown by a wave
        // reports both the missing motion and the stray Wave. The fragment is searched for in all
        // of them together.
        std::string all;
        for (const auto& f : found) all += f + "\n";
        EXPECT_NE(all.find(c.found), std::string::npos) << c.what << ":\n" << all;
    }
}

TEST(GesturePairing, EveryShippedLineMovesAsItsWordsSay) {
    const auto tables = InteractiveTables::LoadResources();
    const auto text = engine::Resources::LoadText("Json/sentence");
    ASSERT_TRUE(text);
    for (const auto& mismatch : GestureMismatches(tables, *text)) ADD_FAILURE() << mismatch;
}

}  // namespace
}  // namespace KeltoProject::Testing
