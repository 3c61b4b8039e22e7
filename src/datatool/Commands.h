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
Command ExportIcsCommand();
Command ImportIcsCommand();

}  // namespace KeltoProject::DataTool
