/*
 * Deletes one item by its ID and reports separately whether its calendar event went too. The
 * settings option is taken out first, so that only the ID is left as a positional word.
 */
#include <ostream>
#include <stdexcept>
#include <string>

#include "src/core/GameInfo.h"
#include "src/datatool/Commands.h"
#include "src/datatool/StoreSession.h"

namespace KeltoProject::DataTool {
namespace {

int DeleteItem(Args& args, Io& io) {
    const Settings settings = LoadSettings(args);
    const auto words = args.Positionals(1, 1);
    UseSettings(settings);

    StoreSession session;
    const Models::ActivityPtr stored = session.Item(words[0]);
    // False means that the item is gone but its event is not; `stored` still holds the name and
    // event ID for the messages.
    const bool unmirrored = session.Delete(stored);
    io.out << "deleted\t" << Field(stored->Name.value_or("")) << '\n';
    if (!unmirrored) {
        io.err << "kelto-data delete: the item is deleted, but its calendar event "
               << stored->EventId.value_or("-1") << " could not be removed\n";
        return 1;
    }
    return 0;
}

}  // namespace

Command DeleteCommand() {
    return {"delete", "[--settings F] ID",
            "delete an item as its card does, every occurrence of a repeating one, and its event "
            "in the desktop calendar; while the app runs, the app makes the change",
            DeleteItem, true};
}

}  // namespace KeltoProject::DataTool
