/*
 * Checks where the program's data and config folders are placed, how a path set by hand is
 * normalised, and that the folder can be created on demand. The path is static state that outlives
 * a test, so the fixture clears it in TearDown. Environment variables are changed only through
 * scoped helpers.
 */
#include "engine/base/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/base/Files.h"
#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

class DataDirectoryTest : public test::TempFolderTest {
protected:
    void TearDown() override {
        DataDirectory::SetPath({});
        TempFolderTest::TearDown();
    }
};

TEST_F(DataDirectoryTest, DefaultsFollowXdgThenHome) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/xdg-data");
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/xdg-config");
        EXPECT_EQ(DataDirectory::DefaultPath(), fs::path("/srv/xdg-data/kelto"));
        // With no path set, Path gives the same answer as DefaultPath.
        EXPECT_EQ(DataDirectory::Path(), fs::path("/srv/xdg-data/kelto"));
        EXPECT_EQ(DataDirectory::ConfigPath(), fs::path("/srv/xdg-config/kelto"));
    }
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the loop's list type impossible to deduce.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv home("HOME", "/home/someone");
        ScopedEnv data("XDG_DATA_HOME", unset);
        ScopedEnv config("XDG_CONFIG_HOME", unset);
        EXPECT_EQ(DataDirectory::Path(), fs::path("/home/someone/.local/share/kelto"));
        EXPECT_EQ(DataDirectory::ConfigPath(), fs::path("/home/someone/.config/kelto"));
    }
}

TEST_F(DataDirectoryTest, SetPathDropsTrailingSeparators) {
    struct Case {
        const char* given;
        fs::path expected;
    };
    // Trailing separators go, but the root keeps its single one, and a relative path is made
    // absolute against the current directory.
    const Case cases[] = {
        {"/tmp/kelto-data/", "/tmp/kelto-data"},
        {"/tmp/kelto-data//", "/tmp/kelto-data"},
        {"/tmp/kelto-data", "/tmp/kelto-data"},
        {"/", "/"},
        {"relative/dir/", fs::current_path() / "relative/dir"},
    };
    for (const auto& c : cases) {
        DataDirectory::SetPath(c.given);
        EXPECT_EQ(DataDirectory::Path(), c.expected) << c.given;
    }
    ScopedEnv data("XDG_DATA_HOME", "/srv/xdg-data");
    DataDirectory::SetPath({});  // back to the default
    EXPECT_EQ(DataDirectory::Path(), fs::path("/srv/xdg-data/kelto"));
}

TEST_F(DataDirectoryTest, EnsureCreatesTheFolderOrThrows) {
    // Neither level exists yet, so Ensure has to create the parent as well.
    DataDirectory::SetPath(Folder() / "nested" / "data");
    DataDirectory::Ensure();
    EXPECT_TRUE(fs::is_directory(Folder() / "nested" / "data"));
    DataDirectory::Ensure();  // already there

    // A plain file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions. The filesystem library's own exception also derives from runtime_error and
    // would satisfy the check.
    WriteFileAtomically(Folder() / "blocker", "x");
    DataDirectory::SetPath(Folder() / "blocker" / "data");
    EXPECT_THROW(DataDirectory::Ensure(), std::runtime_error);
}

}  // namespace
}  // namespace engine
