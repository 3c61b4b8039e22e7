/*
 * Checks how a resource name without extension is turned into a file under two roots, the source
 * root first and the generated one second. The fixture builds a small tree in its temporary folder
 * and points both roots at it. Roots are process-wide settings, so TearDown puts them back for
 * other tests.
 */
#include "engine/base/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Files.h"
#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Read before SetRoot replaces it, as TearDown needs the old value.
        previousRoot = Resources::Root();
        root = Folder() / "resources";
        for (const char* file : {"Json/version.json", "Json/two.txt", "Json/two.json",
                                 "voice/4001.wav", "Json/sub/deep.json", "top.md"}) {
            WriteFileAtomically(root / file, std::string("content of ") + file);
        }
        // A real file just outside the root: a name that escaped would find it, so the escaping
        // cases cannot pass merely because nothing is there.
        WriteFileAtomically(Folder() / "secret.txt", "outside the root");
        generated = Folder() / "generated";
        fs::create_directories(generated);
        Resources::SetRoot(root);
        Resources::SetGeneratedRoot(generated);
    }
    void TearDown() override {
        Resources::SetRoot(previousRoot);
        // An empty path removes the override instead of naming a folder.
        Resources::SetGeneratedRoot({});
        TempFolderTest::TearDown();
    }

    fs::path previousRoot;
    fs::path root;
    fs::path generated;
};

TEST_F(ResourcesTest, FindsByStemWhateverTheExtension) {
    struct Case {
        const char* name;
        const char* file;
    };
    // "two.txt" is written before "two.json" in SetUp, yet "Json/two" must give the .json file,
    // since "j" sorts before "t". Creation order therefore cannot decide the result.
    const Case cases[] = {
        {"Json/version", "Json/version.json"},
        {"voice/4001", "voice/4001.wav"},
        {"Json/version.json", "Json/version.json"},
        {"Json/two", "Json/two.json"},  // several extensions: first in name order
        {"Json/sub/deep", "Json/sub/deep.json"},
        {"top", "top.md"},
    };
    for (const auto& c : cases) {
        const auto found = Resources::Find(c.name);
        // Stops the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, root / c.file) << c.name;
        EXPECT_EQ(Resources::LoadText(c.name), std::string("content of ") + c.file) << c.name;
    }
}

TEST_F(ResourcesTest, MissingAndEscapingNamesFindNothing) {
    // Joining an absolute path to a root with the / operator of fs::path drops the root, so
    // absolute names need their own refusal.
    const std::string outside = (Folder() / "secret").string();
    const std::string outsideFile = (Folder() / "secret.txt").string();
    // "Json" and "Json/" name a folder, and "Json/versio" is only the beginning of a stem; neither
    // counts as a match.
    const std::string names[] = {
        "Json/missing", "missing/version", "Json", "Json/", "", "Json/versio",
        "../secret", "../secret.txt", "Json/../../secret", "..", outside, outsideFile,
    };
    for (const auto& name : names) {
        EXPECT_EQ(Resources::Find(name), std::nullopt) << name;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
    }
}

TEST_F(ResourcesTest, GeneratedRootIsSearchedAfterTheSourceRoot) {
    WriteFileAtomically(generated / "voice/4001.wav", "generated 4001");
    WriteFileAtomically(generated / "voice/4002.wav", "generated 4002");
    // It lies beside both roots, so "../beside" would reach it from either one.
    WriteFileAtomically(Folder() / "beside.wav", "outside the generated root");

    // A file of the source tree wins over a generated one of the same name.
    EXPECT_EQ(Resources::Find("voice/4001"), root / "voice/4001.wav");
    EXPECT_EQ(Resources::Find("voice/4002"), generated / "voice/4002.wav");
    EXPECT_EQ(Resources::LoadText("voice/4002"), "generated 4002");
    EXPECT_EQ(Resources::Find("voice/4003"), std::nullopt);
    EXPECT_EQ(Resources::Find("../beside"), std::nullopt);
    // The name starts inside the existing "voice" folder and climbs out only afterwards, so
    // looking at its first part would not be enough.
    EXPECT_EQ(Resources::Find("voice/../../beside"), std::nullopt);
}

TEST_F(ResourcesTest, EmptyRootsFallBackToTheEnvironment) {
    // Outside both roots set by the fixture, so files here can be found only through the
    // environment variable.
    const fs::path fromEnv = Folder() / "env-generated";
    WriteFileAtomically(fromEnv / "voice/5001.wav", "from the environment");
    test::ScopedEnv env("KELTO_GENERATED_RESOURCES", fromEnv.c_str());

    EXPECT_EQ(Resources::Find("voice/5001"), std::nullopt);  // the override still holds
    // Clearing the override makes the variable count; the same name that found nothing above is
    // now found.
    Resources::SetGeneratedRoot({});
    EXPECT_EQ(Resources::GeneratedRoot(), fromEnv);
    EXPECT_EQ(Resources::Find("voice/5001"), fromEnv / "voice/5001.wav");

    test::ScopedEnv sourceEnv("KELTO_RESOURCES", root.c_str());
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), root);
}

}  // namespace
}  // namespace engine
