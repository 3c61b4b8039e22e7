/*
 * Checks how the game's global information is put together: texts read on demand from
 * Json/version.json, paths built from the data folder, and values taken from the configured
 * settings. The fixture resets this state before and after each test and points the engine at a
 * temporary resource root. A test usually writes a version file first and then calls a getter. The
 * order matters, since a loaded text is kept and later changes to the file are normally not seen.
 */
#include "src/core/GameInfo.h"

#include <gtest/gtest.h>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "engine/base/Resources.h"
#include "tests/src/core/TestSupport.h"

namespace KeltoProject {
namespace {

// GameInfo against a resource root and a data folder of the test's own.
class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInfo::Reset();
        engine::Resources::SetRoot(resources.Path());
        engine::DataDirectory::SetPath("/var/kelto-data");
    }
    void TearDown() override {
        GameInfo::Reset();
        engine::Resources::SetRoot(previousRoot);
        engine::DataDirectory::SetPath(previousData);
    }
    void WriteVersion(const std::string& description, const std::string& host) {
        const nlohmann::json doc = {{"description", description}, {"r_host", host}};
        engine::WriteFileAtomically(resources.Path() / "Json" / "version.json", doc.dump(), false);
    }

    // Both are read while the fixture is constructed, before SetUp changes the root and the path,
    // so TearDown can put back what was set before the test.
    const std::filesystem::path previousRoot = engine::Resources::Root();
    const std::filesystem::path previousData = engine::DataDirectory::Path();
    Testing::TempDir resources;
};

TEST_F(GameInfoTest, VersionIsTheBuildsAndTextsComeFromTheResource) {
    WriteVersion("青岚 · 测试版", "http://api.example.com:8080");
    EXPECT_EQ(GameInfo::VERSION(), EXPECTED_VERSION);
    EXPECT_EQ(GameInfo::DESCRIPTION(), "青岚 · 测试版");
    EXPECT_EQ(GameInfo::Host(), "http://api.example.com:8080");
}

TEST_F(GameInfoTest, ShippedResourceHoldsBothKeys) {
    // Goes back to the real root, so the version file read here is the program's own. SetUp's
    // Reset left no texts loaded, so the getters have to read it.
    engine::Resources::SetRoot(previousRoot);
    EXPECT_FALSE(GameInfo::DESCRIPTION().empty());
    EXPECT_TRUE(GameInfo::Host().starts_with("http"));
}

TEST_F(GameInfoTest, EmptyHostIsNotReloadedButEmptyDescriptionIs) {
    WriteVersion("", "");
    EXPECT_EQ(GameInfo::Host(), "");
    WriteVersion("", "http://changed");
    EXPECT_EQ(GameInfo::Host(), "");  // loaded once; an empty host is a value

    // An empty description asks again, and the load sets all texts together.
    WriteVersion("now set", "http://changed");
    EXPECT_EQ(GameInfo::DESCRIPTION(), "now set");
    EXPECT_EQ(GameInfo::Host(), "http://changed");
}

TEST_F(GameInfoTest, TextsLoadOnlyOnce) {
    WriteVersion("first", "http://first");
    EXPECT_EQ(GameInfo::DESCRIPTION(), "first");
    WriteVersion("second", "http://second");
    EXPECT_EQ(GameInfo::DESCRIPTION(), "first");
    EXPECT_EQ(GameInfo::Host(), "http://first");
}

TEST_F(GameInfoTest, MissingResourceOrKeyIsAnError) {
    // No version file exists in this root yet. The second failure below shows that a failed load
    // isn't remembered as an empty host.
    EXPECT_THROW(GameInfo::Host(), std::exception);
    engine::WriteFileAtomically(resources.Path() / "Json" / "version.json", R"({"description": "x"})", false);
    EXPECT_THROW(GameInfo::Host(), std::exception);
}

TEST_F(GameInfoTest, BrokenVersionFileIsNamedWithItsFault) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {{R"({"description": )", "parse"}, {"[]", "object"}, {R"({"description": "x"})", "r_host"},
                 {R"({"description": 5, "r_host": "h"})", "description"}};
    for (const auto& c : cases) {
        GameInfo::Reset();
        engine::WriteFileAtomically(resources.Path() / "Json" / "version.json", c.text, false);
        try {
            // Only the host is asked for, yet a number under description must be reported as well,
            // so one load checks both keys.
            GameInfo::Host();
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("version.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

TEST_F(GameInfoTest, OverriddenHostWins) {
    WriteVersion("d", "http://shipped");
    GameInfo::OverrideHost("http://127.0.0.1:9999");
    EXPECT_EQ(GameInfo::Host(), "http://127.0.0.1:9999");
}

TEST_F(GameInfoTest, PathsAreConcatenatedOnEachRead) {
    EXPECT_EQ(GameInfo::CACHE_PATH(), "/var/kelto-data/Cache");
    // The text and log folders end in a slash and the cache folder doesn't, so a file name can be
    // appended directly only to the first two.
    EXPECT_EQ(GameInfo::TEXT_PATH(), "/var/kelto-data/t/");
    EXPECT_EQ(GameInfo::LOG_PATH(), "/var/kelto-data/log/");
    EXPECT_EQ(GameInfo::USER_DATA_PATH(), "/var/kelto-data/t/ud.data");
    EXPECT_EQ(GameInfo::SIGN_DATA_PATH(), "/var/kelto-data/t/sd.data");
    EXPECT_STREQ(GameInfo::STATIC_IMG_PATH, "/images/");
    engine::DataDirectory::SetPath("/elsewhere");
    EXPECT_EQ(GameInfo::USER_DATA_PATH(), "/elsewhere/t/ud.data");
}

TEST_F(GameInfoTest, SettingsAreReadOnlyAfterConfigure) {
    // SetUp's Reset leaves no settings configured, and the getter then throws instead of returning
    // an empty key.
    EXPECT_THROW(GameInfo::USER_DATA_KEY(), std::logic_error);
    Settings s;
    s.USER_DATA_KEY = "abcdefghijklmnopqrstuvwx";
    s.SERVER_ACCESS_SECRET = "abcdefghijklmnopqrstuvwxyz0";
    s.STATIC_ROOT_URL = "http://static";
    GameInfo::Configure(s);
    EXPECT_EQ(GameInfo::USER_DATA_KEY(), s.USER_DATA_KEY);
    EXPECT_EQ(GameInfo::SERVER_ACCESS_SECRET(), s.SERVER_ACCESS_SECRET);
    EXPECT_EQ(GameInfo::STATIC_ROOT_URL() + GameInfo::STATIC_IMG_PATH, "http://static/images/");
}

}  // namespace
}  // namespace KeltoProject
