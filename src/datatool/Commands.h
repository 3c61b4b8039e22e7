#pragma once

#include <string>

#include "src/datatool/DataTool.h"

namespace KeltoProject::DataTool {

// One field of a tab-separated output line: tabs and line breaks inside become spaces.
std::string Field(std::string text);

// One function a command, each in its own file.
Command EncryptCommand();
Command DecryptCommand();
Command LogCommand();
Command LunarCommand();
Command AgendaCommand();
Command CheckinCommand();
Command CallCommand();
Command ParseCommand();
Command AddCommand();
Command DoneCommand();
Command UndoCommand();
Command DeleteCommand();
Command ExportIcsCommand();
Command ImportIcsCommand();
Command SyncCommand();

}  // namespace KeltoProject::DataTool
