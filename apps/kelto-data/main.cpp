/*
 * Hands the arguments and standard streams to the data tool.
 */
#include <iostream>

#include "engine/base/Files.h"
#include "src/datatool/DataTool.h"

int main(int argc, char** argv) {
    // Must precede any file the tool creates.
    engine::KeepNewFilesPrivate();
    KeltoProject::DataTool::Io io{std::cin, std::cout, std::cerr};
    return KeltoProject::DataTool::Run(std::vector<std::string>(argv + 1, argv + argc), io);
}
