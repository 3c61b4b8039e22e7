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
        previousRoot = Resources::Root();
        root = Folder() / "resources";
        for (const char* file : {"Json/version.json", "Json/two.txt", "Json/two.json",
                                 "voice/4001.wav", "Json/sub/deep.json", "top.md"}) {
            WriteFileAtomically(root / file, std::string("content of ") + file);
        }
        WriteFileAtomically(Folder() / "secret.txt", "outside the root");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(previousRoot);
        TempFolderTest::TearDown();
    }

    fs::path previousRoot;
    fs::path root;
};

TEST_F(ResourcesTest, FindsByStemWhateverTheExtension) {
    struct Case {
        const char* name;
        const char* file;
    };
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
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, root / c.file) << c.name;
        EXPECT_EQ(Resources::LoadText(c.name), std::string("content of ") + c.file) << c.name;
    }
}

TEST_F(ResourcesTest, MissingAndEscapingNamesFindNothing) {
    const std::string outside = (Folder() / "secret").string();
    const std::string outsideFile = (Folder() / "secret.txt").string();
    const std::string names[] = {
        "Json/missing", "missing/version", "Json", "Json/", "", "Json/versio",
        "../secret", "../secret.txt", "Json/../../secret", "..", outside, outsideFile,
    };
    for (const auto& name : names) {
        EXPECT_EQ(Resources::Find(name), std::nullopt) << name;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace engine
