#pragma once

#include <ostream>
#include <string>

#include "src/datatool/StoreSession.h"
#include "src/datatool/SyncState.h"
#include "src/sync/CalDavClient.h"

namespace KeltoProject::DataTool {

// One sync of the schedule with its CalDAV calendar, both ways. Items made, changed or deleted
// here since the last sync go to the server (PUT with If-None-Match: * for a new event,
// If-Match with the known ETag otherwise; DELETE with If-Match); events added, changed or
// deleted there come back as items. An item changed on both sides takes the server's version.
class CalendarSync {
  public:
    struct Counts {
        int added = 0;
        int changed = 0;
        int deleted = 0;
    };

    CalendarSync(Sync::CalDavClient& client, std::string calendar, StoreSession& session,
                 SyncState& state)
        : _client(client), _calendar(std::move(calendar)), _session(session), _state(state) {}

    // Runs the sync; prints one line per event it could not take. Throws Sync::CalDavError
    // when the server cannot be used; what went before stays in the state.
    void Run(std::ostream& notes);

    Counts sent;
    Counts received;

  private:
    void Pull(const std::string& id, const Sync::CalDavClient::Event& event, std::ostream& notes);
    void Push(const Models::ActivityPtr& item);

    Sync::CalDavClient& _client;
    std::string _calendar;
    StoreSession& _session;
    SyncState& _state;
};

}  // namespace KeltoProject::DataTool
