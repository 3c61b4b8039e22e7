#pragma once

#include <filesystem>

namespace engine {

// Hands a file or a folder to the desktop's own opener (xdg-open, found on PATH), which starts
// the program the user chose for it: the software installer for a .deb, the file manager for a
// folder. Nothing is run with more rights than the app has.
class SystemOpener {
  public:
    // True when the opener took it: it ended with status 0, or it is still running after
    // `patienceSeconds` (its program is up, waiting on the user; it is left to run).
    static bool Open(const std::filesystem::path& target, double patienceSeconds = 3);
};

}  // namespace engine
