#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "src/core/Bytes.h"
#include "src/net/FilePackage.h"

namespace KeltoProject::Models::Net {

// Files from the network kept on storage, written by the app's only background thread: one
// queued package a pass (a pass every 800 ms). The queue and the run flag are guarded by one lock.
class FileCache {
  public:
    // Sets the root and starts the writer (a running writer is stopped first).
    static void Init(std::string cachePath);
    // Dropped when the writer is not running.
    static void AddWriteTask(std::unique_ptr<FilePackage> pack);
    // The writer ends at its next pass and is joined; packages still queued are dropped.
    static void Stop();

    // root / subDir / filename, or nothing when missing. Names that would leave the root
    // (absolute, or with "..") give nothing.
    static std::optional<std::string> GetText(const std::string& subDir,
                                              const std::string& filename);
    static std::optional<Commons::Bytes> GetBytes(const std::string& subDir,
                                                  const std::string& filename);

    static std::string CachePath();
    static bool IsRunning();

  private:
    static void Writer();
    static std::optional<std::string> Locate(const std::string& subDir,
                                             const std::string& filename);

    static inline std::string _cachePath;
    static inline std::deque<std::unique_ptr<FilePackage>> _writeTaskQueue;
    static inline bool _writeStatus = false;
    static inline std::mutex _lock;
    static inline std::condition_variable _wake;
    // Stops a writer still running when the process ends, so exit never meets a joinable thread.
    struct WriterThread {
        std::thread thread;
        ~WriterThread();
    };
    static inline WriterThread _writer;
};

}  // namespace KeltoProject::Models::Net
