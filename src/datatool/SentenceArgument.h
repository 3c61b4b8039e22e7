#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "src/sentence/ParsedSentence.h"

namespace KeltoProject::DataTool {

// A schedule sentence of the command line, read as of `now` (yyyy-MM-ddTHH:mm of --now; the
// clock without it). What the reading could not keep as said is told on `err`, prefixed with
// "kelto-data COMMAND: ".
Sentence::ParsedSentence ReadSentence(const std::string& sentence,
                                      const std::optional<std::string>& now, std::ostream& err,
                                      std::string_view command);

}  // namespace KeltoProject::DataTool
