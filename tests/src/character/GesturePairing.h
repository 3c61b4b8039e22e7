#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/character/InteractiveTables.h"

namespace KeltoProject::Testing {

// Walks the lines of the sentence table (its text, for the lines' "tags") against the motions
// they carry in `tables`, and returns one sentence for every line whose motions do not go with
// what its words do; empty when every line is paired.
std::vector<std::string> GestureMismatches(const Controllers::InteractiveTables& tables,
                                           std::string_view sentenceText);

}  // namespace KeltoProject::Testing
