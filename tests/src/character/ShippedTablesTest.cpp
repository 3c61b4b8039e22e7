/*
 * Loads the real tables afresh for each test and holds their content to rules on ids, conditions,
 * text length and timing. Rows are picked by condition, their id lists are resolved through the
 * dictionaries, and the texts found are measured with TimingMarks and Utf8Text. Lines with timing
 * marks skip the general length check and are measured piece by piece in the openFirst test. The
 * last test compares triggers with the motion files on disk and is skipped when there are none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "src/character/InteractiveTables.h"
#include "src/character/TimingMarks.h"
#include "src/character/Utf8Text.h"

namespace KeltoProject::Controllers {
namespace {

// The tables the app ships, read as the app reads them. A mistake here is a line she never
// says or a run that stops half way, so they are checked whole.
class ShippedTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { tables = InteractiveTables::LoadResources(); }

    // Keeps the order of the table, which the head-before-face check relies on when it compares
    // places in this list.
    std::vector<InteractiveItemPtr> Rows(const std::string& condition) const {
        std::vector<InteractiveItemPtr> rows;
        for (const auto& row : tables.interactiveList) {
            if (row->condition == condition) rows.push_back(row);
        }
        return rows;
    }
    std::set<int32_t> Ids(const std::string& condition) const {
        std::set<int32_t> ids;
        for (const auto& row : Rows(condition)) ids.insert(row->id);
        return ids;
    }
    // Both ends belong to the range: 4027 to 4035 gives nine ids.
    static std::set<int32_t> Range(int32_t from, int32_t to) {
        std::set<int32_t> ids;
        for (int32_t id = from; id <= to; ++id) ids.insert(id);
        return ids;
    }

    InteractiveTables tables;
};

TEST_F(ShippedTablesTest, EveryRowLoadsAndEveryIdResolves) {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(tables.problems.empty()) << tables.problems.front();
    ASSERT_FALSE(tables.interactiveList.empty());
    std::set<int32_t> rowIds;
    for (const auto& row : tables.interactiveList) {
        EXPECT_TRUE(rowIds.insert(row->id).second) << "row id twice: " << row->id;
        EXPECT_TRUE(InteractiveTables::IsKnownCondition(row->condition)) << row->id;
        EXPECT_NO_THROW(row->GetMotionItems(tables.motionDict)) << row->id;
        EXPECT_NO_THROW(row->GetSentenceItems(tables.sentenceDict)) << row->id;
        EXPECT_NO_THROW(row->GetTouchItems(tables.touchDict)) << row->id;
        EXPECT_FALSE(row->motion.empty()) << row->id;
        const size_t lines = row->sentence.size();
        EXPECT_TRUE(lines >= 3 && lines <= 6) << row->id << " has " << lines << " lines";
        // A set drops repeats, so its size matches only if no line is listed twice. This is
        // stricter than the loader, which accepts [11, 10, 11].
        EXPECT_EQ(std::set<int32_t>(row->sentence.begin(), row->sentence.end()).size(), lines)
            << row->id;
    }
}

TEST_F(ShippedTablesTest, EveryConditionIsThereAsOftenAsItMayBe) {
    for (const char* single :
         {"open", "openFirst", "invalidTouch", "silence", "deadline", "addSchedule"}) {
        EXPECT_EQ(Rows(single).size(), 1u) << single;
    }
    EXPECT_EQ(Ids("weatherFedback"), Range(4027, 4035));
    EXPECT_EQ(Ids("festivalFedback"), Range(4013, 4026));
}

TEST_F(ShippedTablesTest, EveryAreaHasItsTouchRowAndHeadComesBeforeFace) {
    const std::vector<std::string> areas = {"Head", "Face",  "Hair", "Ribbon",
                                            "Body", "HandL", "HandR"};
    std::map<std::string, size_t> firstRow;  // area -> index among the touch rows
    const auto rows = Rows("touch");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i]->touch.empty()) << rows[i]->id;
        for (const auto& area : rows[i]->GetTouchItems(tables.touchDict)) {
            EXPECT_NE(std::find(areas.begin(), areas.end(), area.part), areas.end()) << area.part;
            // emplace leaves an existing entry alone, so each area keeps the place of its earliest
            // row.
            firstRow.emplace(area.part, i);
        }
    }
    for (const auto& area : areas) EXPECT_TRUE(firstRow.count(area)) << area;
    // An absent Head would read as 0 here and might pass; the loop above is what reports it. Head
    // and Face first met in the same row have equal places and fail.
    EXPECT_LT(firstRow["Head"], firstRow["Face"]);
}

TEST_F(ShippedTablesTest, LinesAreShortAndStayLongEnoughToRead) {
    for (const auto& [key, line] : tables.sentenceDict) {
        EXPECT_EQ(std::to_string(line.id), key);
        EXPECT_FALSE(line.text.empty()) << key;
        if (!TimingMarks::Find(line.text).empty()) continue;  // checked with the first-run line
        std::string shown = line.text;
        // Measures the line as it appears, with a sample title of five characters in place of the
        // ten of the placeholder.
        if (auto at = shown.find("{schedule}"); at != std::string::npos) {
            shown.replace(at, 10, "“写周报”");
        }
        const size_t chars = Utf8Text::Length(shown);
        EXPECT_LE(chars, 40u) << key << " is more than a bubble of three lines";
        EXPECT_GE(line.duration, 2.5f) << key;
        // With 20 characters the duration must lie between 4.5 and 7 s. With 4 the lower bound is
        // only 0.5 s, so the 2.5 s minimum applies and the top is 3 s.
        EXPECT_GE(line.duration, 0.25f * float(chars) - 0.5f) << key << " goes too fast";
        EXPECT_LE(line.duration, 0.25f * float(chars) + 2.0f) << key << " lingers";
    }
}

TEST_F(ShippedTablesTest, OnlyTheDeadlineLinesNameTheSchedule) {
    std::set<int32_t> deadlineLines;
    for (const auto& row : Rows("deadline")) {
        deadlineLines.insert(row->sentence.begin(), row->sentence.end());
    }
    for (const auto& [key, line] : tables.sentenceDict) {
        const bool named = line.text.find("{schedule}") != std::string::npos;
        // Checks both ways: a deadline line without the placeholder fails, and so does any other
        // line that has it.
        EXPECT_EQ(named, deadlineLines.count(line.id) > 0) << key;
    }
}

TEST_F(ShippedTablesTest, FirstRunPiecesAreWellFormedAndFitTheLine) {
    for (const auto& row : Rows("openFirst")) {
        for (const auto& line : row->GetSentenceItems(tables.sentenceDict)) {
            const auto marks = TimingMarks::Find(line.text);
            ASSERT_FALSE(marks.empty()) << line.id;
            const auto pieces = TimingMarks::Split(line.text, marks);
            // Split drops empty pieces, so the count alone is not enough: 甲|1.5||2.5|乙 has two of
            // each, yet one mark has no text before it. The check on the line's end catches that
            // one.
            EXPECT_EQ(pieces.size(), marks.size()) << line.id << ": every piece ends in a mark";
            // Nothing after the last mark: it would never be shown.
            EXPECT_EQ(line.text.substr(line.text.size() - marks.back().size()), marks.back());
            float sum = 0;
            for (size_t i = 0; i < marks.size(); ++i) {
                const auto seconds = TimingMarks::Seconds(marks[i]);
                // Find also accepts marks like |2x5|, which give no seconds, so this must stop the
                // test before the value is read.
                ASSERT_TRUE(seconds) << marks[i];
                sum += *seconds;
                // The count check above does not end the test, so there may be fewer pieces than
                // marks.
                if (i < pieces.size()) {
                    EXPECT_GE(*seconds, 0.25f * float(Utf8Text::Length(pieces[i])) - 0.5f)
                        << pieces[i];
                }
            }
            // The small allowance absorbs float rounding in the sum.
            EXPECT_LE(sum, line.duration + 1e-4f) << line.id;
        }
    }
}

TEST_F(ShippedTablesTest, EveryTriggerIsAMotionOfHers) {
    const auto dir = engine::Resources::Root() / "character" / "motions";
    std::set<std::string> files;
    // Iterating a folder that does not exist would throw; this way it ends in the skip below, like
    // a folder without .json files.
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
        }
    }
    if (files.empty()) GTEST_SKIP() << "no motion files in " << dir << " yet";
    for (const auto& [key, motion] : tables.motionDict) {
        EXPECT_TRUE(files.count(motion.trigger)) << key << ": no motion file " << motion.trigger;
    }
}

}  // namespace
}  // namespace KeltoProject::Controllers
