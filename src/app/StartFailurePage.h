#pragma once

#include <string>

namespace engine {
class Shell;
}

namespace KeltoProject::App {

// What the window shows when the app cannot start (its keys lost, its folder unusable): the
// reason in full and a button that closes the window. Nothing else of the app is built, so
// nothing in the data folder is touched.
void BuildStartFailurePage(engine::Shell& shell, const std::string& reason);

}  // namespace KeltoProject::App
