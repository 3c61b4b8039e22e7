#pragma once

#include <filesystem>
#include <stdexcept>

namespace KeltoProject::Controllers {

// Another running app or tool holds the data folder.
class DataDirectoryInUseError : public std::runtime_error {
  public:
    DataDirectoryInUseError(const std::string& what, bool byApp)
        : std::runtime_error(what), _byApp(byApp) {}
    bool ByApp() const { return _byApp; }

  private:
    bool _byApp = false;
};

// An exclusive lock on a data folder (flock on "kelto.lock" inside it), held while the object
// lives, so two running apps never overwrite each other's saves. The lock file stays behind;
// a lock left by a crashed process goes with the process. The holder writes its process id and
// kind into the file, for the message the next one prints.
class DataDirectoryLock {
  public:
    static constexpr const char* FileName = "kelto.lock";
    // The app holds the folder for its whole run; a tool only for one command.
    enum class Holder { App, Tool };

    // Creates the folder when missing. A tool waits a few seconds while another tool holds it;
    // throws DataDirectoryInUseError when the app holds it (at once) or the wait runs out,
    // std::runtime_error when the file cannot be opened.
    explicit DataDirectoryLock(const std::filesystem::path& folder, Holder as = Holder::App);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  private:
    int _fd = -1;
};

}  // namespace KeltoProject::Controllers
