/*
 * Queues network files for a background writer and reads them back from disk. Init must run before
 * AddWriteTask, or the package is dropped. Readers look at the disk and not at the queue, so a
 * package can't be read until the writer has stored it. The root, queue and run flag are shared
 * between threads under _lock, which is released during the disk write.
 */
#include "src/net/FileCache.h"

#include <chrono>
#include <filesystem>

#include "engine/base/Files.h"

namespace KeltoProject::Models::Net {
namespace {

using namespace std::chrono_literals;

// Compares whole path segments: "a..b" passes, while "a/../b" is refused although it would end up
// inside. An empty part passes too, so callers test the file name for emptiness themselves.
bool StaysInside(const std::string& part) {
    const std::filesystem::path p(part);
    if (p.is_absolute()) return false;
    for (const auto& segment : p) {
        if (segment == "..") return false;
    }
    return true;
}

}  // namespace

void FileCache::Init(std::string cachePath) {
    // Must come before the lock: Stop takes the same non-recursive mutex, and assigning over a
    // joinable std::thread would terminate the process.
    Stop();
    std::lock_guard lock(_lock);
    _cachePath = std::move(cachePath);
    _writeStatus = true;
    _writer.thread = std::thread(Writer);
}

void FileCache::AddWriteTask(std::unique_ptr<FilePackage> pack) {
    if (!pack) return;
    std::lock_guard lock(_lock);
    if (_writeStatus) _writeTaskQueue.push_back(std::move(pack));
}

void FileCache::Stop() {
    {
        // Held for the flag alone. The writer needs this lock to wake and see the flag, so joining
        // while holding it would deadlock.
        std::lock_guard lock(_lock);
        _writeStatus = false;
    }
    _wake.notify_all();
    if (_writer.thread.joinable()) _writer.thread.join();
    std::lock_guard lock(_lock);
    _writeTaskQueue.clear();
}

// _writer is declared after the lock, queue and condition variable, so it is destroyed before them
// and Stop can still use them.
FileCache::WriterThread::~WriterThread() {
    if (thread.joinable()) Stop();
}

bool FileCache::IsRunning() {
    std::lock_guard lock(_lock);
    return _writeStatus;
}

std::string FileCache::CachePath() {
    std::lock_guard lock(_lock);
    return _cachePath;
}

void FileCache::Writer() {
    std::unique_lock lock(_lock);
    for (;;) {
        // The pauses end early when Stop is called, so shutdown does not wait for them.
        _wake.wait_for(lock, 800ms, [] { return !_writeStatus; });
        if (!_writeStatus) {
            _writeTaskQueue.clear();
            return;
        }
        if (_writeTaskQueue.empty()) {
            // Adding a package doesn't wake the writer, so one queued just after this check waits
            // up to 200 + 800 ms, about a second, before it is taken.
            _wake.wait_for(lock, 200ms, [] { return !_writeStatus; });
            continue;
        }
        std::unique_ptr<FilePackage> pack = std::move(_writeTaskQueue.front());
        _writeTaskQueue.pop_front();
        const std::string root = _cachePath;
        // The package and root are now local, so a slow disk write doesn't block AddWriteTask or
        // CachePath.
        lock.unlock();
        if (StaysInside(pack->SubDir) && StaysInside(pack->Filename) && !pack->Filename.empty()) {
            pack->Write((std::filesystem::path(root) / pack->SubDir).string(), pack->Filename);
        }
        lock.lock();
    }
}

std::optional<std::string> FileCache::Locate(const std::string& subDir,
                                             const std::string& filename) {
    if (!StaysInside(subDir) || !StaysInside(filename) || filename.empty()) return std::nullopt;
    const auto path = std::filesystem::path(CachePath()) / subDir / filename;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path.string();
}

std::optional<std::string> FileCache::GetText(const std::string& subDir,
                                              const std::string& filename) {
    const auto path = Locate(subDir, filename);
    if (!path) return std::nullopt;
    // The file can vanish or be unreadable after Locate has found it; that counts as missing.
    try {
        return engine::ReadFileBytes(*path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Commons::Bytes> FileCache::GetBytes(const std::string& subDir,
                                                  const std::string& filename) {
    auto text = GetText(subDir, filename);
    if (!text) return std::nullopt;
    return Commons::ToBytes(*text);
}

}  // namespace KeltoProject::Models::Net
