/*
 * Exercises the static Preferences store against a JSON file in a fresh temporary folder. Tests
 * set values and then open the same path again, which stands in for a restart: what they read back
 * has to come from disk. Others put broken JSON, a folder or an impossible parent in the way and
 * check what the store still keeps. Since the store and the log sink are shared by the whole
 * process, the fixture points both at the test's own state before each body runs.
 */
#include "engine/base/Preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Nothing in the fixture creates "data", so the store has to make the parent folder itself
        // before its first write.
        file = Folder() / "data" / "prefs.json";
        Preferences::Open(file);
        Log::SetSink([this](Log::Level, std::string_view line) { warnings.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, and the fixture dies after each test; a sink left in place would
        // append to a destroyed vector.
        Log::SetSink({});
        TempFolderTest::TearDown();
    }

    fs::path file;
    std::vector<std::string> warnings;  // engine log lines, kept off the test output
};

TEST_F(PreferencesTest, TypedValuesAndWrongTypesFallBackToTheDefault) {
    Preferences::SetInt("count", 42);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "青岚");

    EXPECT_EQ(Preferences::GetInt("count", -1), 42);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", -1), 0.25f);
    EXPECT_EQ(Preferences::GetString("name", "none"), "青岚");

    // Each key read as the types it does not hold, and a key that is not there at all.
    for (const char* key : {"volume", "name", "missing"}) {
        // -7 differs from anything a conversion could give: 0.25 cut to an int would read 0, so a
        // silent cast shows up as a failure.
        EXPECT_EQ(Preferences::GetInt(key, -7), -7) << key;
    }
    for (const char* key : {"count", "name", "missing"}) {
        // Even the harmless-looking widening is refused: an int 42 read as a float gives the
        // default, not 42.0.
        EXPECT_FLOAT_EQ(Preferences::GetFloat(key, -7.5f), -7.5f) << key;
    }
    for (const char* key : {"count", "volume", "missing"}) {
        EXPECT_EQ(Preferences::GetString(key, "dflt"), "dflt") << key;
    }

    Preferences::SetString("count", "now text");  // a key takes the type of its last value
    EXPECT_EQ(Preferences::GetInt("count", -1), -1);
    EXPECT_EQ(Preferences::GetString("count"), "now text");
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndDeleteAll) {
    EXPECT_FALSE(Preferences::HasKey("a"));
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    EXPECT_TRUE(Preferences::HasKey("a"));
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("a", 9), 9);
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, EveryChangeReachesTheFileAtomically) {
    EXPECT_EQ(Preferences::FilePath(), file);
    Preferences::SetInt("count", -3);
    Preferences::SetFloat("whole", 2.0f);  // stays a float though it is whole
    Preferences::SetString("text", "第一行\n\"quoted\"");
    // Three sets have written by now, and the folder must still hold just prefs.json; a leftover
    // temporary would make the distance 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "a temporary file was left next to the preferences";

    // No Save() anywhere: an app killed after a change still finds it at the next start.
    const struct {
        // Each row makes one change, and its reread runs after the file is opened again. The rows
        // build on one another, so their order matters: the first changes nothing and checks the
        // three values set above, and the last leaves the store empty for the checks after the
        // loop.
        const char* what;
        std::function<void()> change;
        std::function<bool()> reread;
    } cases[] = {
        {"the first values", [] {},
         [] {
             return Preferences::GetInt("count") == -3 && Preferences::GetFloat("whole") == 2.0f &&
                    Preferences::GetInt("whole", -1) == -1 &&
                    Preferences::GetString("text") == "第一行\n\"quoted\"";
         }},
        {"an int changed", [] { Preferences::SetInt("count", 100); },
         [] { return Preferences::GetInt("count") == 100; }},
        {"a float changed", [] { Preferences::SetFloat("whole", 0.5f); },
         [] { return Preferences::GetFloat("whole") == 0.5f; }},
        {"a text changed", [] { Preferences::SetString("text", "二"); },
         [] { return Preferences::GetString("text") == "二"; }},
        {"a key deleted", [] { Preferences::DeleteKey("count"); },
         [] { return !Preferences::HasKey("count") && Preferences::HasKey("text"); }},
        {"all deleted", [] { Preferences::DeleteAll(); },
         [] { return !Preferences::HasKey("text") && !Preferences::HasKey("whole"); }},
    };
    for (const auto& c : cases) {
        c.change();
        // Opening again replaces what is in memory with the file's content, so a change that never
        // reached the disk would show its old value, such as -3 in place of 100 for "count".
        Preferences::Open(file);
        EXPECT_TRUE(c.reread()) << c.what;
    }

    // Nothing changed since the last write: Save() writes nothing, and deleting a missing key
    // or clearing what is empty is no change.
    fs::remove(file);
    Preferences::Save();
    Preferences::DeleteKey("never there");
    Preferences::DeleteAll();
    // The file was removed by hand, so any write at all would have brought it back.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferencesTest, UnreadableFileStartsEmpty) {
    // Two are not JSON at all, and two are valid JSON whose root is an array or a string; a root
    // that is not an object must count as unreadable too.
    const char* contents[] = {"{ not json", "[1, 2, 3]", "", "\"text\""};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        WriteFileAtomically(file, content);
        Preferences::Open(file);
        // From the second round on, memory still held the 5 of the round before, so this also
        // shows that a failed load drops the old values.
        EXPECT_FALSE(Preferences::HasKey("count"));
        Preferences::SetInt("count", 5);
        Preferences::Save();
        Preferences::Open(file);
        EXPECT_EQ(Preferences::GetInt("count"), 5);
    }
    // Lines pile up over all four rounds, so this asks for at least one warning, not one for each
    // content.
    EXPECT_FALSE(warnings.empty()) << "an unparsable file went unmentioned";
    Preferences::Open(Folder() / "missing" / "prefs.json");
    EXPECT_FALSE(Preferences::HasKey("count"));
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsMovedAsideBesideEarlierOnes) {
    fs::create_directories(file);
    WriteFileAtomically(file / "kept.txt", "theirs");
    // Takes the first aside name, so the folder has to go to the next free one, .aside-2, without
    // overwriting this file.
    WriteFileAtomically(fs::path(file.string() + ".aside-1"), "an earlier one");
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("count"));
    Preferences::SetInt("count", 3);
    EXPECT_NO_THROW(Preferences::Save());

    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadFileBytes(fs::path(file.string() + ".aside-2") / "kept.txt"), "theirs");
    EXPECT_EQ(ReadFileBytes(fs::path(file.string() + ".aside-1")), "an earlier one");
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("aside-2")));
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("count"), 3);
}

TEST_F(PreferencesTest, AFailedWriteIsLoggedAndSaveThrows) {
    WriteFileAtomically(Folder() / "blocker", "a file where a folder should be");
    // A regular file stands where the parent folder should be, so the folder can't be created and
    // each write to this path fails.
    Preferences::Open(Folder() / "blocker" / "prefs.json");
    EXPECT_NO_THROW(Preferences::SetInt("count", 1));
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("preferences not saved")));
    EXPECT_EQ(Preferences::GetInt("count"), 1) << "the value stays in memory";
    // Save() skips the write when nothing has changed, so it can only throw here if the failed
    // SetInt left its change marked as unsaved.
    EXPECT_THROW(Preferences::Save(), std::runtime_error);
}

}  // namespace
}  // namespace engine
