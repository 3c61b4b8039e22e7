#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Resources.h"

namespace engine::puppet {

// Her model as the app ships it, in resources/character.
inline std::filesystem::path ModelDir() {
    return Resources::Root() / "character";
}

// Tests of the shipped model; skipped where the tree has none.
class RealModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(ModelDir() / "rig.json")) {
            GTEST_SKIP() << "no model in " << ModelDir();
        }
    }
};

}  // namespace engine::puppet
