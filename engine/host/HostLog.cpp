/*
 * Writes the host's log as one JSON object per line, each flushed as soon as it is written. Open
 * has to come first, since Call and Message do nothing without an open file.
 */
#include "engine/host/HostLog.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

void HostLog::Open(const std::filesystem::path& file, std::string_view host) {
    std::error_code ec;
    // A bare file name has no folder to create. An error here is not reported on its own, because
    // the open below then fails and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    _out.open(file, std::ios::out | std::ios::trunc);
    if (!_out) Log::Error(std::string(host) + ": cannot write " + file.string());
}

void HostLog::Call(double t, std::string_view method, const HostActivity::Args& args) {
    if (!IsOpen()) return;
    nlohmann::ordered_json line;
    line["t"] = t;
    line["method"] = std::string(method);
    line["args"] = nlohmann::ordered_json::array();
    for (const auto& arg : args) {
        // The visitor pushes the value with its own type, so true stays a JSON boolean and not a
        // string.
        std::visit([&](const auto& value) { line["args"].push_back(value); }, arg);
    }
    _out << line.dump() << '\n' << std::flush;
}

void HostLog::Message(double t, const std::string& method, const std::string& text) {
    if (!IsOpen()) return;
    nlohmann::ordered_json line;
    line["t"] = t;
    line["message"] = method;
    line["text"] = text;
    _out << line.dump() << '\n' << std::flush;
}

}  // namespace engine
