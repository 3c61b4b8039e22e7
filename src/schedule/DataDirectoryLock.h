#pragma once

#include <filesystem>
#include <stdexcept>

namespace KeltoProject::Controllers {

// Another running app holds the data folder.
class DataDirectoryInUseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An exclusive lock on a data folder (flock on "kelto.lock" inside it), held while the object
// lives, so two running apps never overwrite each other's saves. The lock file stays behind;
// a lock left by a crashed process goes with the process.
class DataDirectoryLock {
  public:
    static constexpr const char* FileName = "kelto.lock";

    // Creates the folder when missing. Throws DataDirectoryInUseError when another process (or
    // another lock in this one) holds it, std::runtime_error when the file cannot be opened.
    explicit DataDirectoryLock(const std::filesystem::path& folder);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  private:
    int _fd = -1;
};

}  // namespace KeltoProject::Controllers
