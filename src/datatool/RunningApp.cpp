/*
 * Holds both ends of passing a command to an app that already runs on the same data directory.
 * HandToRunningApp sends the working directory and the words as JSON over the app's socket.
 * AnswerRequest runs them against the app's store and returns the status with the collected
 * output, which the sender then prints as its own.
 */
#include "src/datatool/RunningApp.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/base/DataDirectory.h"
#include "src/core/AppSocket.h"
#include "src/datatool/StoreSession.h"

namespace KeltoProject::DataTool {

using nlohmann::json;

namespace {

bool ChangesTheStore(const std::string& name) {
    for (const auto& command : Commands()) {
        if (command.name == name) return command.toRunningApp;
    }
    return false;
}

}  // namespace

std::optional<int> HandToRunningApp(const std::vector<std::string>& words, Io& io) {
    std::error_code ec;
    std::string request;
    try {
        request = json{{"cwd", std::filesystem::current_path(ec).string()}, {"words", words}}.dump();
    } catch (const json::exception&) {
        // Words that are not UTF-8 do not travel as JSON; here the command refuses them itself.
        return std::nullopt;
    }
    const auto answer = Commons::AppSocket::Ask(Commons::AppSocket::PathIn(engine::DataDirectory::Path()),
                                                Commons::AppSocket::kDataPrefix + request);
    // No value means that the command has not been handed over, unlike a status, which ends it.
    if (!answer) return std::nullopt;
    // With exceptions off, broken JSON becomes a discarded value, which fails the object test
    // below.
    const json reply = json::parse(*answer, nullptr, false);
    if (!reply.is_object() || !reply.contains("status")) {
        io.err << "kelto-data: the app running on " << engine::DataDirectory::Path().string()
               << " gave no answer; close it and run the command again\n";
        return 1;
    }
    io.out << reply.value("out", "");
    io.err << reply.value("err", "");
    return reply.value("status", 1);
}

std::string AnswerRequest(const std::string& request, Controllers::KeltoFileSystem& store,
                          engine::DesktopHost* host) {
    std::istringstream in;
    std::ostringstream out, err;
    // Stays 2 unless Run returns, so a malformed request or a refused command reports failure.
    int status = 2;
    try {
        const json asked = json::parse(request);
        const auto words = asked.at("words").get<std::vector<std::string>>();
        // Only commands marked toRunningApp get past this point, and an unknown name counts as
        // unmarked. The throw ends in the catch below, before the store is touched.
        if (words.empty() || !ChangesTheStore(words[0])) throw std::invalid_argument("not a command the app runs");
        InApp app(store, host, asked.at("cwd").get<std::string>());
        Io io{in, out, err};
        status = Run(words, io);
    } catch (const std::exception& e) {
        err << "kelto-data: the app could not take the request: " << e.what() << "\n";
    }
    return json{{"status", status}, {"out", out.str()}, {"err", err.str()}}.dump();
}

}  // namespace KeltoProject::DataTool
