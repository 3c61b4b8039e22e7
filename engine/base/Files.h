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
// Opens `path` for reading; the caller closes the descriptor. A FIFO or device in place of a
// file would block or never end, so anything but a regular file (after following links) is
// refused without waiting for a writer. Throws std::runtime_error naming the path and reason.
int OpenRegularFile(const std::filesystem::path& path);
// Whether `path` names a regular file after following links; false when it is missing.
bool IsRegularFile(const std::filesystem::path& path);
// Everything a program of ours creates holds the user's data or secrets, or is the user's own
// export: files 0600 and folders 0700 whatever umask the program was started with.
void KeepNewFilesPrivate();
// The whole regular file as bytes. Throws std::runtime_error naming the path and the reason.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace engine
