#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace KeltoProject::DataTool {

// What the last sync left: for each schedule item on the server, where it is, the ETag it had
// and the item as it was then, so the next sync tells a change here from one there; and when
// and how the last sync went. Kept in sync.json in the data folder, replaced atomically (0600).
class SyncState {
  public:
    struct Event {
        std::string href;
        std::string etag;
        std::string seen;  // the item's fingerprint when it last matched the server
        std::string base;  // the item then in the store's JSON, what both sides changed from
    };

    explicit SyncState(std::filesystem::path file);

    // Throws std::runtime_error for a file that is not one of ours.
    void Load();
    void Save() const;

    std::map<std::string, Event> events;  // by the item's LocalId
    std::string lastSync;                 // local time, "" before the first
    std::string result;                   // "ok" or what went wrong

  private:
    std::filesystem::path _file;
};

}  // namespace KeltoProject::DataTool
