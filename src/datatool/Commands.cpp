/*
 * Keeps the one table of commands that the help text and the name lookup both walk, and cleans
 * text for tab-separated output.
 */
#include "src/datatool/Commands.h"

namespace KeltoProject::DataTool {

std::string Field(std::string text) {
    for (char& c : text) {
        // Each character is replaced singly, so "a\r\nb" becomes "a", two spaces, "b".
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        EncryptCommand(),    DecryptCommand(),   LogCommand(),     LunarCommand(),
        AgendaCommand(),     ParseCommand(),     AddCommand(),     DoneCommand(),
        UndoCommand(),       DeleteCommand(),    ExportIcsCommand(), ImportIcsCommand(), SyncCommand(),
        CheckinCommand(),    CallCommand(),
    };
    return commands;
}

}  // namespace KeltoProject::DataTool
