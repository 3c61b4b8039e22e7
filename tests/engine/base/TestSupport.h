#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace engine::test {

using kelto::testing::ScopedEnv;
using kelto::testing::ScopedTimeZone;

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolderTest : public ::testing::Test {
protected:
    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    kelto::testing::TempDir _folder;
};

}  // namespace engine::test
