#pragma once

#include <string_view>

#include "engine/base/DateTime.h"

namespace KeltoProject::DataTool {

// A yyyy-MM-dd date of the command line; throws UsageError otherwise.
engine::DateTime ParseDateArgument(std::string_view text);

}  // namespace KeltoProject::DataTool
