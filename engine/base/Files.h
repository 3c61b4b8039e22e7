#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `data` so that a crash or a full disk never leaves a half-written file:
// the bytes go to a temporary file in the same folder, which is flushed, fsynced (unless
// `sync` is false) and renamed over the old one. A symlink is followed: its final target is
// replaced, in the target's folder, and the link stays. Creates missing parent folders of
// `path`. Throws std::runtime_error naming the path and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         bool sync = true, std::filesystem::perms mode = std::filesystem::perms::none);

// Removes the temporary files that writes into `dir` killed before their rename left behind.
// Only for a folder nobody else is writing into at the time (its owner holds the lock).
// Returns how many it removed.
size_t RemoveLeftTemporaries(const std::filesystem::path& dir);
// The whole file as bytes. Throws std::runtime_error naming the path and the reason.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace engine
