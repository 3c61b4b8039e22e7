/*
 * Reads and writes the sync record as one JSON object, its events keyed by LocalId. Save writes
 * the whole record from memory, so Load must come first or the earlier events are dropped.
 */
#include "src/datatool/SyncState.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <system_error>

#include "engine/base/Files.h"

namespace KeltoProject::DataTool {

SyncState::SyncState(std::filesystem::path file) : _file(std::move(file)) {}

void SyncState::Load() {
    std::error_code ec;
    // No file means no sync yet: the fields stay empty.
    if (!std::filesystem::exists(_file, ec)) return;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // is refused by the same test as an array.
    const auto doc = nlohmann::json::parse(engine::ReadFileBytes(_file), nullptr, false);
    if (!doc.is_object()) throw std::runtime_error(_file.string() + " is not a sync state");
    lastSync = doc.value("lastSync", "");
    result = doc.value("result", "");
    const auto all = doc.find("events");
    if (all == doc.end() || !all->is_object()) return;
    for (const auto& [id, e] : all->items()) {
        events[id] = {e.value("href", ""), e.value("etag", ""), e.value("seen", ""),
                      e.value("base", "")};
    }
}

void SyncState::Save() const {
    nlohmann::json doc = {{"lastSync", lastSync}, {"result", result}};
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [id, e] : events) {
        all[id] = {{"href", e.href}, {"etag", e.etag}, {"seen", e.seen}, {"base", e.base}};
    }
    doc["events"] = std::move(all);
    engine::WriteFileAtomically(_file, doc.dump(1));
}

}  // namespace KeltoProject::DataTool
