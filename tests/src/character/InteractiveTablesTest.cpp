/*
 * Feeds small JSON texts to the table parser and checks which rows survive, how their ids turn
 * into resolved items and what is reported about the rest. Most tests share one good set of
 * motions, sentences and touch areas and vary the rows that refer to it. A faulty entry is dropped
 * and recorded as a problem, while its neighbours still load. The later tests cover the text
 * helpers: finding, cutting at and reading the timing marks inside a line, and measuring UTF-8
 * text in characters instead of bytes.
 */
#include "src/character/InteractiveTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "src/character/TimingMarks.h"
#include "src/character/Utf8Text.h"

namespace KeltoProject::Controllers {
namespace {

using Strings = std::vector<std::string>;

// Keeps the expected warnings of broken tables out of the test output.
class QuietLog : public ::testing::Test {
  protected:
    // The sink keeps a pointer to this fixture, so it must not outlive the test. Lines are copied
    // into strings because a string_view does not own its text.
    void SetUp() override {
        engine::Log::SetSink(
            [this](engine::Log::Level, std::string_view l) { logged.emplace_back(l); });
    }
    // Replaces the capturing sink before the fixture and its list are destroyed; a later log call
    // would otherwise write into a dead object.
    void TearDown() override { engine::Log::SetSink({}); }
    Strings logged;
};

// The dictionary keys are strings that repeat the numeric id. Motions 1 and 2 exist here, so the
// tests can use 3, 9 or 99 as ids that resolve to nothing.
const char* kMotions = R"({"1": {"id": 1, "name": "n", "trigger": "Wave", "remark": ""},
                           "2": {"id": 2, "name": "n", "trigger": "Nod", "remark": ""}})";
// One duration is a fraction and one a whole number, and both have to load as seconds.
const char* kSentences = R"({"10": {"id": 10, "text": "甲", "remark": "", "duration": 2.5},
                             "11": {"id": 11, "text": "乙", "remark": "", "duration": 3}})";
const char* kTouches = R"({"5": {"id": 5, "name": "", "part": "Head", "remark": ""}})";

// Gives the ids in list order, so one comparison shows both which rows were kept and that their
// order held.
std::vector<int32_t> RowIds(const InteractiveTables& t) {
    std::vector<int32_t> ids;
    for (const auto& row : t.interactiveList) ids.push_back(row->id);
    return ids;
}

using InteractiveTablesTest = QuietLog;

// The sentence ids are out of order and 11 comes twice, so a lookup that sorted them or dropped
// repeats would fail here.
TEST_F(InteractiveTablesTest, ReadsEveryFieldAndStartsRunStateEmpty) {
    const auto t = InteractiveTables::Parse(
        kMotions, kSentences, kTouches,
        R"([{"id": 7, "condition": "touch", "touch": [5], "motion": [1, 2], "sentence": [11, 10, 11],
             "remark": "r"}])");
    // ASSERT stops the test here, since the next line takes element 0 and would be undefined on an
    // empty list.
    ASSERT_EQ(t.interactiveList.size(), 1u);
    const InteractiveItem& row = *t.interactiveList[0];
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(row.condition, "touch");
    EXPECT_EQ(row.touch, (std::vector<int32_t>{5}));
    EXPECT_EQ(row.motion, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(row.remark, "r");
    // -1 cannot be mistaken for a real position, whereas 0 would already mean the first sentence.
    EXPECT_EQ(row.sentenceIdx, -1);
    EXPECT_EQ(row.duration, 0);
    EXPECT_FALSE(row.resultSentence.has_value());
    EXPECT_EQ(t.sentenceDict.at("11").duration, 3.0f);
    EXPECT_EQ(t.touchDict.at("5").part, "Head");
    EXPECT_TRUE(t.problems.empty());

    // Lookups follow the id list, repeats included, so a repeated line is likelier.
    const auto lines = row.GetSentenceItems(t.sentenceDict);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "乙");
    EXPECT_EQ(lines[1].text, "甲");
    EXPECT_EQ(lines[2].text, "乙");
    EXPECT_EQ(row.GetMotionItems(t.motionDict).at(1).trigger, "Nod");
    EXPECT_EQ(row.GetTouchItems(t.touchDict).at(0).part, "Head");
    // The same rows come resolved with the row, so a run looks nothing up.
    ASSERT_EQ(row.sentenceItems.size(), 3u);
    EXPECT_EQ(row.sentenceItems[0].text, "乙");
    EXPECT_EQ(row.sentenceItems[1].text, "甲");
    EXPECT_EQ(row.sentenceItems[2].duration, 3.0f);
    ASSERT_EQ(row.motionItems.size(), 2u);
    EXPECT_EQ(row.motionItems[1].trigger, "Nod");
    ASSERT_EQ(row.touchItems.size(), 1u);
    EXPECT_EQ(row.touchItems[0].part, "Head");
}

// Id 1 resolves and 99 does not, so one good id ahead of a bad one does not save the lookup.
// Parsing "[]" loads the dictionaries without any rows.
TEST_F(InteractiveTablesTest, LookupOfAMissingIdThrowsAndNamesIt) {
    InteractiveItem row;
    row.motion = {1, 99};
    const auto t = InteractiveTables::Parse(kMotions, kSentences, kTouches, "[]");
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it has to
    // contain the missing id.
    try {
        row.GetMotionItems(t.motionDict);
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("99"), std::string::npos);
    }
    // The list is read at the call, not at load.
    row.motion = {2};
    EXPECT_EQ(row.GetMotionItems(t.motionDict).at(0).trigger, "Nod");
}

// Ties three results together: a kept row reports no problem, a dropped one reports at least one,
// and the number of log lines equals the number of problems.
TEST_F(InteractiveTablesTest, RowsThatCannotRunAreLeftOutWithALogLine) {
    struct Case {
        const char* name;
        const char* row;
        bool kept;
    };
    // The "fine" row has neither "touch" nor "remark", so those keys may be absent. The rejected
    // rows have one fault apiece, which ties the rejection to that fault.
    const Case cases[] = {
        {"fine", R"({"id": 1, "condition": "open", "motion": [1], "sentence": [10]})", true},
        {"missing motion id", R"({"id": 2, "condition": "open", "motion": [3], "sentence": [10]})",
         false},
        {"missing sentence id",
         R"({"id": 3, "condition": "silence", "motion": [1], "sentence": [10, 12]})", false},
        {"missing touch id",
         R"({"id": 4, "condition": "touch", "touch": [6], "motion": [1], "sentence": [10]})",
         false},
        {"no motion", R"({"id": 5, "condition": "open", "motion": [], "sentence": [10]})", false},
        {"no sentence", R"({"id": 6, "condition": "deadline", "motion": [1]})", false},
        // Never fires, so nothing in it needs to resolve.
        {"unknown condition", R"({"id": 7, "condition": "later", "motion": [9], "sentence": []})",
         true},
        {"touch row without areas",
         R"({"id": 8, "condition": "touch", "touch": [], "motion": [1], "sentence": [10]})", true},
        {"id not a number", R"({"id": "x", "condition": "open", "motion": [1], "sentence": [10]})",
         false},
        {"ids not numbers", R"({"id": 9, "condition": "open", "motion": ["a"], "sentence": [10]})",
         false},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so lines from the previous case would spoil
        // the count below.
        logged.clear();
        const auto t = InteractiveTables::Parse(kMotions, kSentences, kTouches,
                                                std::string("[") + c.row + "]");
        EXPECT_EQ(t.interactiveList.size(), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(t.problems.empty(), c.kept) << c.name;
        EXPECT_EQ(logged.size(), t.problems.size()) << c.name;
    }
}

// A missing motion on a sentence costs just that motion, unlike a missing motion on a row, which
// costs the row. From [2, 9, 1] the 9 is dropped and Nod, Wave remain. The row refers to 10 and 12
// and not to 11, because a sentence that failed to load would take the row with it.
TEST_F(InteractiveTablesTest, ALinesOwnMotionsResolveAndAMissingOneIsNamed) {
    const auto t = InteractiveTables::Parse(
        kMotions,
        R"({"10": {"id": 10, "text": "甲", "duration": 2.5, "motion": [2, 9, 1]},
            "11": {"id": 11, "text": "乙", "duration": 3, "motion": "Wave"},
            "12": {"id": 12, "text": "丙", "duration": 3}})",
        kTouches, R"([{"id": 1, "condition": "open", "motion": [1], "sentence": [10, 12]}])");
    ASSERT_EQ(t.interactiveList.size(), 1u);
    const auto& lines = t.interactiveList[0]->sentenceItems;
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].motionItems.size(), 2u);  // the missing one left out, the order kept
    EXPECT_EQ(lines[0].motionItems[0].trigger, "Nod");
    EXPECT_EQ(lines[0].motionItems[1].trigger, "Wave");
    EXPECT_TRUE(lines[1].motionItems.empty());
    // A motion list that is not one is a bad line, left out like any other.
    EXPECT_FALSE(t.sentenceDict.count("11"));
    // Sentence 11 is reported before 10 although it comes later in the text: the unreadable entry
    // is recorded ahead of the motion that does not resolve.
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_NE(t.problems[0].find("sentence.json 11"), std::string::npos) << t.problems[0];
    EXPECT_NE(t.problems[1].find("sentence.json 10: no motion 9"), std::string::npos)
        << t.problems[1];
}

// The bad row sits in the middle, so the test shows that parsing goes on after it and that the
// rows on both sides keep their order.
TEST_F(InteractiveTablesTest, ABrokenRowDoesNotTakeItsNeighboursWithIt) {
    const auto t = InteractiveTables::Parse(kMotions, kSentences, kTouches, R"([
        {"id": 1, "condition": "open", "motion": [1], "sentence": [10]},
        {"id": 2, "condition": "open", "motion": [1], "sentence": [404]},
        {"id": 3, "condition": "silence", "motion": [2], "sentence": [11]}])");
    EXPECT_EQ(RowIds(t), (std::vector<int32_t>{1, 3}));
    ASSERT_EQ(t.problems.size(), 1u);
    EXPECT_NE(t.problems[0].find("404"), std::string::npos);
}

TEST_F(InteractiveTablesTest, BadTextsGiveEmptyTablesNotACrash) {
    struct Case {
        const char* name;
        const char* motion;
        const char* sentence;
        const char* touch;
        const char* interactive;
    };
    // In "wrong shapes" the texts are valid JSON of the wrong kind, such as an array where the
    // motions need an object and an object where the rows need an array.
    const Case cases[] = {
        {"all empty", "", "", "", ""},
        {"cut off", R"({"1": {"id": 1,)", kSentences, kTouches, R"([{"id": 1)"},
        {"wrong shapes", "[]", "3", R"("text")", "{}"},
        {"not JSON", "\xff\xfe", "{{", "null", "[,]"},
    };
    for (const auto& c : cases) {
        logged.clear();
        const auto t = InteractiveTables::Parse(c.motion, c.sentence, c.touch, c.interactive);
        // The sentence and touch tables go unchecked because the "cut off" case passes good texts
        // for them.
        EXPECT_TRUE(t.motionDict.empty()) << c.name;
        EXPECT_TRUE(t.interactiveList.empty()) << c.name;
        EXPECT_FALSE(t.problems.empty()) << c.name;
        EXPECT_FALSE(logged.empty()) << c.name;
    }
}

// The three problems are motion 2 without a trigger, motion 3 with a number as trigger, and
// sentence 10 with a word as duration. Motion 1 loads although it lacks "name" and "remark".
TEST_F(InteractiveTablesTest, AMemberThatDoesNotReadIsLeftOutOfItsTable) {
    const auto t = InteractiveTables::Parse(
        R"({"1": {"id": 1, "trigger": "Wave"}, "2": {"id": 2}, "3": {"id": 3, "trigger": 5}})",
        R"({"10": {"id": 10, "text": "甲", "duration": "long"}})", "{}", "[]");
    EXPECT_EQ(t.motionDict.size(), 1u);
    EXPECT_TRUE(t.motionDict.count("1"));
    EXPECT_TRUE(t.sentenceDict.empty());
    EXPECT_EQ(t.problems.size(), 3u);
}

// A mark is a bar, one digit, any one character except a line break, one digit and a bar. So
// |12.5| fails for its two leading digits. In |1.5|2.5| the first mark uses up the middle bar,
// which leaves 2.5| without an opening one.
TEST(TimingMarksTest, FindsMarksLeftToRight) {
    struct Case {
        const char* text;
        Strings marks;
    };
    const Case cases[] = {
        {"你好|2.5|我是青岚|3.0|", {"|2.5|", "|3.0|"}},
        {"没有标记", {}},
        {"|1.5||2.5|", {"|1.5|", "|2.5|"}},
        {"半个|2.5", {}},
        {"多位|12.5|数", {}},
        {"中间任意字|2x5|", {"|2x5|"}},
        {"中间汉字|2点5|", {"|2点5|"}},  // one character, not one byte
        {"换行不算|2\n5|", {}},
        {"重叠|1.5|2.5|", {"|1.5|"}},  // the second starts inside the first
    };
    for (const auto& c : cases) EXPECT_EQ(TimingMarks::Find(c.text), c.marks) << c.text;
}

// Text after the last mark is kept as a piece. In 甲|1.5||2.5|乙|2.5| the cuts leave 甲, nothing, 乙,
// nothing, and the two empty pieces are dropped.
TEST(TimingMarksTest, SplitsAtEveryMarkDroppingEmptyPieces) {
    struct Case {
        const char* text;
        Strings pieces;
    };
    const Case cases[] = {
        {"你好|2.5|我是青岚|3.0|", {"你好", "我是青岚"}},
        {"你好|2.5|我是青岚|3.0|尾巴", {"你好", "我是青岚", "尾巴"}},
        {"|2.5|你好|2.5|", {"你好"}},
        {"甲|1.5||2.5|乙|2.5|", {"甲", "乙"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimingMarks::Split(c.text, TimingMarks::Find(c.text)), c.pieces) << c.text;
    }
    // A mark's text anywhere counts, as the cut goes by the marks' strings.
    EXPECT_EQ(TimingMarks::Split("甲|2.5|乙", {"|2.5|"}), (Strings{"甲", "乙"}));
}

// Find accepts any character between the digits, so its results can include marks that hold no
// number; Seconds has to turn those down. The comparison is exact, so 9.9 must come out as the
// same float as the literal.
TEST(TimingMarksTest, ReadsSecondsOnlyFromDecimalMarks) {
    EXPECT_EQ(TimingMarks::Seconds("|2.5|"), 2.5f);
    EXPECT_EQ(TimingMarks::Seconds("|0.0|"), 0.0f);
    EXPECT_EQ(TimingMarks::Seconds("|9.9|"), 9.9f);
    EXPECT_FALSE(TimingMarks::Seconds("|2x5|"));
    EXPECT_FALSE(TimingMarks::Seconds("|2点5|"));
}

TEST(Utf8TextTest, CountsAndCutsByCharacters) {
    struct Case {
        const char* text;
        size_t length;
        // Counted in characters like the length: cutting a写b at 2 keeps four bytes, one for the
        // letter and three for 写. A cut beyond the end, such as 5 on a single character, returns
        // the whole text.
        size_t cut;
        const char* prefix;
    };
    const Case cases[] = {
        {"", 0, 3, ""},    {"abc", 3, 2, "ab"}, {"写周报", 3, 2, "写周"},   {"a写b", 3, 2, "a写"},
        {"😀x", 2, 1, "😀"}, {"写", 1, 5, "写"},  {"\xe5\x86", 2, 1, "\xe5"},  // a cut-off character
                                                                             // counts byte by byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Text::Length(c.text), c.length) << c.text;
        EXPECT_EQ(Utf8Text::Prefix(c.text, c.cut), c.prefix) << c.text;
    }
}

}  // namespace
}  // namespace KeltoProject::Controllers
