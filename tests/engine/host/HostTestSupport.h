#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace engine::test {

using kelto::testing::ScopedTimeZone;

// A fresh folder for each test, removed afterwards.
class HostFolderTest : public ::testing::Test {
  protected:
    kelto::testing::TempDir folder;
    const std::filesystem::path dir = folder.Path();
    ScopedTimeZone zone;
};

}  // namespace engine::test
