/*
 * Checks how the settings file is created, read, validated and saved. On a first run LoadOrCreate
 * makes fresh secrets and writes them to a private file, and later runs read that file unchanged.
 * Load never creates anything. Both must refuse a file that is broken, name the key or format at
 * fault in a SettingsError, and leave its bytes alone. The parameterized tests at the end derive
 * their broken files from one valid document and run each through both ways of loading.
 */
#include "src/core/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/base/Files.h"
#include "src/core/CommonUtils.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject {
namespace {

namespace fs = std::filesystem;

// Spaces and control characters fail, and so do bytes from 0x80 up: they are negative where char
// is signed and above 0x7f where it isn't. An empty string passes, so callers check the length as
// well.
bool IsPrintableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

class SettingsTest : public ::testing::Test {
protected:
    Testing::TempDir dir;
    // Members are initialized in the order they are declared, so dir has to stay above the two
    // paths built from it.
    fs::path file = dir.Path() / "config" / "settings.json";
    fs::path data = dir.Path() / "data";

    // A first run: the data folder holds nothing kept under keys.
    Settings FirstRun(const fs::path& f) { return Settings::LoadOrCreate(f, data, {}); }
};

TEST_F(SettingsTest, FirstRunWritesAPrivateFileWithFreshSecrets) {
    const Settings s = FirstRun(file);
    ASSERT_TRUE(fs::exists(file));
    // The mode must be exactly 0600. Since the file holds keys, even a read bit for the group
    // fails the test.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(s.USER_DATA_KEY.size(), 24u);
    EXPECT_TRUE(IsPrintableAscii(s.USER_DATA_KEY)) << s.USER_DATA_KEY;
    EXPECT_EQ(s.SERVER_ACCESS_SECRET.size(), 27u);
    EXPECT_TRUE(IsPrintableAscii(s.SERVER_ACCESS_SECRET));
    EXPECT_EQ(s.TOKEN.size(), 152u);
    // Base64 turns each started group of three bytes into four characters: 112 bytes make 38
    // groups, which gives the 152 characters expected above.
    EXPECT_EQ(Commons::CommonUtils::Base64Decode(s.TOKEN).size(), 112u);
    EXPECT_EQ(s.STATIC_ROOT_URL, "http://127.0.0.1:8765");

    // What was written is what a later run reads.
    const auto json = nlohmann::json::parse(engine::ReadFileBytes(file));
    EXPECT_EQ(json.at("USER_DATA_KEY"), s.USER_DATA_KEY);
    EXPECT_EQ(json.at("SERVER_ACCESS_SECRET"), s.SERVER_ACCESS_SECRET);
    EXPECT_EQ(json.at("TOKEN"), s.TOKEN);
    EXPECT_EQ(json.at("STATIC_ROOT_URL"), s.STATIC_ROOT_URL);
}

TEST_F(SettingsTest, LaterRunsReadTheFileWithoutRewritingIt) {
    const Settings first = FirstRun(file);
    const std::string bytes = engine::ReadFileBytes(file);
    const Settings again = FirstRun(file);
    EXPECT_EQ(again.USER_DATA_KEY, first.USER_DATA_KEY);
    EXPECT_EQ(again.SERVER_ACCESS_SECRET, first.SERVER_ACCESS_SECRET);
    EXPECT_EQ(again.TOKEN, first.TOKEN);
    // Comparing bytes is stricter than comparing values: it also catches a rewrite that only
    // changes key order or spacing.
    EXPECT_EQ(engine::ReadFileBytes(file), bytes);
}

// Fresh keys beside a store or a check-in file would make them unreadable for good.
TEST_F(SettingsTest, MissingFileBesideKeyedDataIsRefusedNamingBothAndWritesNothing) {
    // The store is only named here and never created, so the refusal comes from the list handed to
    // LoadOrCreate, not from finding the file on disk.
    const fs::path store = data / "t" / "ud.data";
    fs::create_directories(file.parent_path());
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "no file");
        // A plain existence check follows the link and reports nothing there, so this looks like a
        // missing file. Writing through the link would create nowhere.json, which is checked
        // below. The link needs the parent folder made before the loop.
        if (dangling) fs::create_symlink(dir.Path() / "nowhere.json", file);
        try {
            Settings::LoadOrCreate(file, data, {store});
            ADD_FAILURE() << "made fresh keys beside " << store;
        } catch (const SettingsError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(data.string()), std::string::npos) << what;
        }
        // symlink_status looks at the link itself without following it, so it shows whether the
        // link was replaced by a real file or left in place.
        EXPECT_EQ(fs::symlink_status(file).type(),
                  dangling ? fs::file_type::symlink : fs::file_type::not_found);
        EXPECT_FALSE(fs::exists(dir.Path() / "nowhere.json"));
    }
}

TEST_F(SettingsTest, TwoFirstRunsGiveDifferentSecrets) {
    // Two separate paths make both calls first runs; with one path the second call would read the
    // first one's secrets.
    const Settings a = FirstRun(dir.Path() / "a.json");
    const Settings b = FirstRun(dir.Path() / "b.json");
    EXPECT_NE(a.USER_DATA_KEY, b.USER_DATA_KEY);
    EXPECT_NE(a.SERVER_ACCESS_SECRET, b.SERVER_ACCESS_SECRET);
    EXPECT_NE(a.TOKEN, b.TOKEN);
}

TEST_F(SettingsTest, LoadOfAMissingFileFailsAndCreatesNothing) {
    EXPECT_THROW(Settings::Load(file), SettingsError);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SettingsTest, UnknownKeysSurviveASave) {
    engine::WriteFileAtomically(file, R"({"USER_DATA_KEY": "abcdefghijklmnopqrstuvwx",
        "SERVER_ACCESS_SECRET": "abcdefghijklmnopqrstuvwxyz0", "TOKEN": "QUJD",
        "STATIC_ROOT_URL": "https://static.example.com", "SERVER": "http://127.0.0.1:9"})");
    const Settings s = Settings::Load(file);
    EXPECT_EQ(s.Get("SERVER", "none"), "http://127.0.0.1:9");
    EXPECT_EQ(s.Get("ABSENT", "none"), "none");
    // SERVER isn't one of the named fields, so the object has to carry it from Load to Save. If it
    // were dropped, the Get below would return its empty fallback.
    s.Save(file);
    EXPECT_EQ(Settings::Load(file).Get("SERVER", ""), "http://127.0.0.1:9");
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* mentions;  // what the error message must name
};

// The starting point of the broken files. AValidFileLoadsAsWritten proves that it loads, so a case
// that changes one key fails because of that key alone.
nlohmann::ordered_json ValidDoc() {
    return {{"USER_DATA_KEY", "abcdefghijklmnopqrstuvwx"},
            {"SERVER_ACCESS_SECRET", "abcdefghijklmnopqrstuvwxyz0"},
            {"TOKEN", "QUJDRA=="},
            {"STATIC_ROOT_URL", "http://127.0.0.1:8765"}};
}

std::string Without(const char* key) {
    auto doc = ValidDoc();
    doc.erase(key);
    return doc.dump(2);
}

// Replaces the value but keeps the key. Passing nullptr writes a JSON null, which is a different
// case from Without, where the key is absent.
std::string With(const char* key, nlohmann::ordered_json value) {
    auto doc = ValidDoc();
    doc[key] = std::move(value);
    return doc.dump(2);
}

class BrokenSettingsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettingsTest, FailsNamingTheKeyAndLeavesTheFileAlone) {
    Testing::TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    {
        // Binary mode keeps the text byte for byte for the comparison below, and the end of the
        // block closes the stream, so the file is complete before it is loaded.
        std::ofstream out(file, std::ios::binary);
        out << GetParam().text;
    }
    // Fixes the data folder and an empty list of keyed files, so that LoadOrCreate can be called
    // with a path alone, just like Load.
    const auto loadOrCreate = [&dir](const fs::path& f) {
        return Settings::LoadOrCreate(f, dir.Path(), {});
    };
    for (const std::function<Settings(const fs::path&)>& load :
         {std::function<Settings(const fs::path&)>(&Settings::Load),
          std::function<Settings(const fs::path&)>(loadOrCreate)}) {
        try {
            load(file);
            ADD_FAILURE() << "accepted " << GetParam().name;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
        }
        // This matters most for LoadOrCreate: a file that is present but broken is no first run,
        // and writing fresh secrets over it would lose the keys it still holds.
        EXPECT_EQ(engine::ReadFileBytes(file), GetParam().text);
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits or underscores. Length is checked as well as type: a user data key of 24
// characters loads, while an empty one or one of 33 is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsTest,
    ::testing::Values(
        BrokenCase{"NoUserDataKey", Without("USER_DATA_KEY"), "USER_DATA_KEY"},
        BrokenCase{"NoSecret", Without("SERVER_ACCESS_SECRET"), "SERVER_ACCESS_SECRET"},
        BrokenCase{"NoToken", Without("TOKEN"), "TOKEN"},
        BrokenCase{"NoStaticRoot", Without("STATIC_ROOT_URL"), "STATIC_ROOT_URL"},
        BrokenCase{"UserDataKeyNumber", With("USER_DATA_KEY", 12345), "USER_DATA_KEY"},
        BrokenCase{"SecretNull", With("SERVER_ACCESS_SECRET", nullptr), "SERVER_ACCESS_SECRET"},
        BrokenCase{"TokenArray", With("TOKEN", {1, 2}), "TOKEN"},
        BrokenCase{"StaticRootObject", With("STATIC_ROOT_URL", nlohmann::ordered_json::object()),
                   "STATIC_ROOT_URL"},
        BrokenCase{"EmptyUserDataKey", With("USER_DATA_KEY", ""), "USER_DATA_KEY"},
        BrokenCase{"UserDataKeyTooLong", With("USER_DATA_KEY", std::string(33, 'k')), "USER_DATA_KEY"},
        BrokenCase{"SecretTooLong", With("SERVER_ACCESS_SECRET", std::string(40, 's')),
                   "SERVER_ACCESS_SECRET"},
        BrokenCase{"TokenNotBase64", With("TOKEN", "not base64!"), "TOKEN"},
        BrokenCase{"StaticRootTrailingSlash", With("STATIC_ROOT_URL", "http://127.0.0.1:8765/"),
                   "STATIC_ROOT_URL"},
        BrokenCase{"StaticRootNoScheme", With("STATIC_ROOT_URL", "127.0.0.1:8765"), "STATIC_ROOT_URL"},
        BrokenCase{"NotJson", "USER_DATA_KEY=abc\n", "JSON"},
        BrokenCase{"JsonArray", "[1, 2, 3]", "JSON object"},
        BrokenCase{"Empty", "", "JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsValidTest, AValidFileLoadsAsWritten) {
    Testing::TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    engine::WriteFileAtomically(file, ValidDoc().dump());
    const Settings s = Settings::Load(file);
    EXPECT_EQ(s.USER_DATA_KEY, "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(s.SERVER_ACCESS_SECRET, "abcdefghijklmnopqrstuvwxyz0");
    EXPECT_EQ(s.TOKEN, "QUJDRA==");
    EXPECT_EQ(s.STATIC_ROOT_URL, "http://127.0.0.1:8765");
}

}  // namespace
}  // namespace KeltoProject
