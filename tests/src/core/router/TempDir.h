#pragma once

#include "tests/support/TestSupport.h"

namespace KeltoProject::Testing {

using kelto::testing::TempDir;

}  // namespace KeltoProject::Testing
