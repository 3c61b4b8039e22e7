#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/DataDirectory.h"
#include "engine/base/Files.h"
#include "src/core/GameInfo.h"
#include "src/datatool/DataTool.h"
#include "tests/src/core/TestSupport.h"
#include "tests/src/schedule/StoreFixture.h"

namespace KeltoProject::DataTool {

// The keys of the tests' settings file.
inline constexpr const char* kDataKey = Controllers::kTestDataKey;
inline constexpr const char* kSecret = Controllers::kTestServerSecret;

struct Result {
    int status = 0;
    std::string out;
    std::string err;
};

// The tool as a terminal runs it, with `input` on its standard input.
inline Result RunTool(const std::vector<std::string>& words, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    Io io{in, out, err};
    const int status = Run(words, io);
    return {status, out.str(), err.str()};
}

// A folder of the test's own with a settings file under the keys above; the data directory the
// tool points elsewhere is put back after each test.
class DataToolFixture : public ::testing::Test {
  protected:
    void SetUp() override { Controllers::TestSettings().Save(settings); }
    void TearDown() override {
        GameInfo::Reset();
        engine::DataDirectory::SetPath(previousData);
    }

    // `words` run on the data folder `data`, the settings and folder given right after the
    // command's name; the settings are forgotten again so that the next run reads them afresh.
    Result Tool(const std::filesystem::path& data, std::vector<std::string> words) {
        words.insert(words.begin() + 1,
                     {"--settings", settings.string(), "--data-dir", data.string()});
        Result r = RunTool(words);
        GameInfo::Reset();
        return r;
    }
    static void WriteSealed(const std::filesystem::path& file, const std::string& plain) {
        engine::WriteFileAtomically(file, Controllers::SealWithTestKey(plain), false);
    }
    static std::string ReadSealed(const std::filesystem::path& file) {
        return Controllers::OpenWithTestKey(engine::ReadFileBytes(file));
    }

    const std::filesystem::path previousData = engine::DataDirectory::Path();
    Testing::TempDir dir;
    const std::filesystem::path settings = dir.Path() / "settings.json";
};

}  // namespace KeltoProject::DataTool
