#pragma once

#include <string>
#include <string_view>

#include "engine/base/DateTime.h"

namespace KeltoProject::DataTool {

// A yyyy-MM-dd date of the command line; throws UsageError otherwise.
engine::DateTime ParseDateArgument(std::string_view text);
// A yyyy-MM-ddTHH:mm local wall-clock time, as the editor makes it, given to `option`; throws
// UsageError otherwise.
engine::DateTime ParseMinuteArgument(const std::string& text, std::string_view option);

}  // namespace KeltoProject::DataTool
