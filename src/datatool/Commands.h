#pragma once

#include "src/datatool/DataTool.h"

namespace KeltoProject::DataTool {

// One function a command, each in its own file.
Command EncryptCommand();
Command DecryptCommand();
Command LogCommand();
Command LunarCommand();
Command AgendaCommand();
Command CheckinCommand();
Command CallCommand();
Command AddCommand();
Command DoneCommand();
Command UndoCommand();
Command DeleteCommand();
Command ExportIcsCommand();
Command ImportIcsCommand();

}  // namespace KeltoProject::DataTool
