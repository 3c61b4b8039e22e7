#include "src/datatool/DateArgument.h"

#include <stdexcept>
#include <string>

#include "src/datatool/Args.h"

namespace KeltoProject::DataTool {

engine::DateTime ParseDateArgument(std::string_view text) {
    const auto bad = [&]() -> engine::DateTime {
        throw UsageError("not a date (yyyy-MM-dd): " + std::string(text));
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return bad();
    int fields[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') return bad();
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    try {
        return engine::DateTime(fields[0], fields[1], fields[2]);
    } catch (const std::out_of_range&) {
        return bad();
    }
}

}  // namespace KeltoProject::DataTool
