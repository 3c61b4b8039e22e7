#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/datatool/DataTool.h"

namespace engine {
class DesktopHost;
}
namespace KeltoProject::Controllers {
class KeltoFileSystem;
}

namespace KeltoProject::DataTool {

// A command that changes the store, handed to the app running on the data folder over its
// local socket: the app runs it with its own store and answers with what the command printed
// and its exit status. Nothing when no app answered (the command then runs here, on the files).
std::optional<int> HandToRunningApp(const std::vector<std::string>& words, Io& io);

// The app's side: runs the request (what follows Commons::AppSocket::kDataPrefix) on the app's
// store and host (null when the app's host is not a desktop one) and gives the answer to send.
std::string AnswerRequest(const std::string& request, Controllers::KeltoFileSystem& store,
                          engine::DesktopHost* host);

}  // namespace KeltoProject::DataTool
