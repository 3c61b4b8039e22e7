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
// deleted there come back as items. An item changed on both sides is merged field by field:
// a field changed on one side only takes that change, one changed on both the server's; done
// marks are the union. A change never loses to a delete: the changed item stays, on both sides.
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
    using Event = Sync::CalDavClient::Event;

    void Both(const std::string& id, const Models::ActivityPtr& here, const Event& there,
              std::ostream& notes);
    void GoneThere(const std::string& id, const Models::ActivityPtr& here, std::ostream& notes);
    void GoneHere(const std::string& id, const Event& there, std::ostream& notes);
    // Takes the server's event in place of the item `id` (none for a new one).
    void Pull(const std::string& id, const Event& event, std::ostream& notes);
    void Merge(const std::string& id, const Models::ActivityPtr& here, const Event& there,
               std::ostream& notes);
    // Sends the item; `etag` empty for a new event. False when the server's copy changed
    // meanwhile (412): the next sync merges it.
    bool Push(const Models::ActivityPtr& item, const std::string& href, const std::string& etag,
              std::ostream& notes);
    void Remember(const Models::ActivityData& item, const std::string& href,
                  const std::string& etag);

    Sync::CalDavClient& _client;
    std::string _calendar;
    StoreSession& _session;
    SyncState& _state;
};

}  // namespace KeltoProject::DataTool
