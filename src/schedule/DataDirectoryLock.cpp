#include "src/schedule/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace KeltoProject::Controllers {
namespace {

constexpr const char* kToolWord = "tool";
// Long enough for another tool's command to finish, short enough for a person to wait.
constexpr std::chrono::seconds kToolWait{5};
constexpr std::chrono::milliseconds kRetryPause{20};

// The lock file's "<pid> <app|tool>"; a file with a process id alone is from a build that
// knew no tools, taken as the app.
struct HolderRecord {
    std::string pid;
    bool tool = false;
    bool known = false;  // empty while the new holder has not written itself yet
};

HolderRecord ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    HolderRecord record;
    const size_t space = text.find(' ');
    record.pid = text.substr(0, space);
    record.tool = space != std::string::npos && text.substr(space + 1) == kToolWord;
    record.known = !record.pid.empty();
    return record;
}

std::string InUseMessage(const std::filesystem::path& folder, const HolderRecord& holder) {
    const std::string process = holder.pid.empty() ? "" : " (process " + holder.pid + ")";
    if (holder.tool) {
        return "the data folder " + folder.string() + " is in use by kelto-data" + process +
               ", still after " + std::to_string(kToolWait.count()) +
               " s; try again when it is done";
    }
    return "the data folder " + folder.string() + " is in use by another running Kelto" + process +
           "; close it first or start with another --data-dir";
}

// Takes the lock, waiting while a tool holds it when `wait`; throws when it cannot.
void Acquire(int fd, const std::filesystem::path& folder, bool wait) {
    const auto until = std::chrono::steady_clock::now() + kToolWait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            throw std::runtime_error("cannot lock " +
                                     (folder / DataDirectoryLock::FileName).string() + ": " +
                                     std::strerror(error));
        }
        const HolderRecord holder = ReadHolder(fd);
        const bool mayWait = holder.tool || !holder.known;
        if (!wait || !mayWait || std::chrono::steady_clock::now() >= until) {
            throw DataDirectoryInUseError(InUseMessage(folder, holder), !holder.tool);
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& folder, Holder as) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / FileName;
    _fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_fd < 0) {
        throw std::runtime_error("cannot open the lock file " + file.string() + ": " +
                                 std::strerror(errno));
    }
    try {
        Acquire(_fd, folder, as == Holder::Tool);
    } catch (...) {
        close(_fd);
        _fd = -1;
        throw;
    }
    const std::string record = std::to_string(getpid()) +
                               (as == Holder::Tool ? std::string(" ") + kToolWord : " app") + "\n";
    if (ftruncate(_fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(_fd, record.data(), record.size(), 0);
    }
}

DataDirectoryLock::~DataDirectoryLock() {
    if (_fd >= 0) close(_fd);
}

}  // namespace KeltoProject::Controllers
