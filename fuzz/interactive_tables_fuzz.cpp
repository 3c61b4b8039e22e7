// The four interaction tables as texts: the input is cut at "\n--\n" into the motion, sentence,
// touch and interaction texts (missing parts are empty). Reading never throws, and whatever row
// it keeps can run: its ids resolve and it has a motion and a line. The timing marks and the
// character cuts of every line hold their own promises.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "src/character/InteractiveTables.h"
#include "src/character/TimingMarks.h"
#include "src/character/Utf8Text.h"

namespace {

using KeltoProject::Controllers::InteractiveTables;
using KeltoProject::Controllers::TimingMarks;
using KeltoProject::Controllers::Utf8Text;
using KeltoProject::Fuzz::Expect;

std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (int i = 0; i < 3; ++i) {
        const size_t cut = text.find("\n--\n");
        if (cut == std::string_view::npos) break;
        parts.push_back(text.substr(0, cut));
        text.remove_prefix(cut + 4);
    }
    parts.push_back(text);
    while (parts.size() < 4) parts.emplace_back();
    return parts;
}

void Line(std::string_view text) {
    const auto marks = TimingMarks::Find(text);
    for (const auto& piece : TimingMarks::Split(text, marks)) {
        Expect(!piece.empty(), "no empty piece");
        for (const auto& mark : marks) {
            Expect(piece.find(mark) == std::string::npos, "a piece holds no mark");
        }
    }
    for (const auto& mark : marks) {
        Expect(mark.front() == '|' && mark.back() == '|', "a mark is framed by bars");
        TimingMarks::Seconds(mark);
    }
    const size_t length = Utf8Text::Length(text);
    Expect(Utf8Text::Prefix(text, length) == text, "all characters are the whole text");
    Expect(Utf8Text::Length(Utf8Text::Prefix(text, length / 2)) == length / 2,
           "a cut keeps the characters asked for");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeltoProject::Fuzz::QuietLog();
    const auto parts = Parts(KeltoProject::Fuzz::TextOf(data, size));
    const auto tables = InteractiveTables::Parse(parts[0], parts[1], parts[2], parts[3]);
    for (const auto& row : tables.interactiveList) {
        if (!InteractiveTables::IsKnownCondition(row->condition)) continue;
        Expect(!row->motion.empty() && !row->sentence.empty(), "a kept row has motion and line");
        Expect(row->GetMotionItems(tables.motionDict).size() == row->motion.size(),
               "a kept row's motions resolve");
        Expect(row->GetSentenceItems(tables.sentenceDict).size() == row->sentence.size(),
               "a kept row's lines resolve");
        Expect(row->GetTouchItems(tables.touchDict).size() == row->touch.size(),
               "a kept row's areas resolve");
        Expect(row->motionItems.size() == row->motion.size() &&
                   row->sentenceItems.size() == row->sentence.size() &&
                   row->touchItems.size() == row->touch.size(),
               "a kept row comes with its rows resolved");
    }
    for (const auto& [key, line] : tables.sentenceDict) Line(line.text);
    Line(parts[3]);
    return 0;
}
