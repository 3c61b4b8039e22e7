/*
 * Prints one tab-separated row for each check-in habit from the state that SignData holds in
 * static members. PrintCheckin configures GameInfo, resets that state, loads the file and only
 * then reads the counts. A load that throws gives a message and exit code 1.
 */
#include <ostream>
#include <string>

#include "src/checkin/SignData.h"
#include "src/checkin/SignLevels.h"
#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"

namespace KeltoProject::DataTool {
namespace {

using Controllers::SignData;
using Controllers::SignLevels;

// Read-only: no day change, no first-start file; a missing file reads as a first start.
int PrintCheckin(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    args.Positionals(0, 0);
    GameInfo::Configure(settings);
    SignData::Reset();
    try {
        SignData::LoadData();
    } catch (const std::exception& e) {
        io.err << "kelto-data checkin: the check-in file " << GameInfo::SIGN_DATA_PATH()
               << " cannot be read: " << e.what() << "\n";
        return 1;
    }
    // The level comes from the total count, so it is the same on every row, while the badge
    // depends on each habit's own days.
    const int level = SignLevels::Level(SignData::SignCount);
    for (const auto& [habit, days] : SignData::SignDataSingle) {
        io.out << habit << '\t' << days << '\t' << level << '\t' << SignLevels::Badge(days) << '\n';
    }
    return 0;
}

}  // namespace

Command CheckinCommand() {
    return {"checkin", "[--settings F]",
            "print the check-in habits, read-only: habit, days kept, level (of all check-ins), "
            "badge (0 none, 1-5)",
            PrintCheckin};
}

}  // namespace KeltoProject::DataTool
