#include "src/datatool/CalendarSync.h"

#include <map>
#include <unordered_map>

#include "src/datatool/IcsSchedule.h"
#include "src/models/LocalData.h"

namespace KeltoProject::DataTool {
namespace {

using Models::ActivityData;
using Models::ActivityPtr;
using Sync::CalDavClient;

// What of an item travels: when this changes, the server's copy is out of date.
std::string Fingerprint(const ActivityData& a) {
    std::string f = a.Name.value_or("") + '\x1f' + a.Description.value_or("") + '\x1f' +
                    std::to_string(a.Deadline.Ticks()) + '\x1f' +
                    std::to_string(static_cast<int>(a.RRuleType)) + '\x1f' +
                    std::to_string(a.advanceTime) + '\x1f' + std::to_string(a.Status);
    for (const uint32_t mark : a.FinishSet) f += '\x1f' + std::to_string(mark);
    return f;
}

// The path of an address, so that the server's hrefs and ours compare.
std::string PathOf(const std::string& href) {
    const auto scheme = href.find("://");
    if (scheme == std::string::npos) return href;
    const auto path = href.find('/', scheme + 3);
    return path == std::string::npos ? "/" : href.substr(path);
}

// A file name for the event: the UID's letters and digits, the rest as '-'.
std::string HrefFor(const std::string& calendar, const std::string& uid) {
    std::string name;
    for (const char c : uid) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        name += plain ? c : '-';
    }
    return PathOf(calendar) + (calendar.ends_with('/') ? "" : "/") + name + ".ics";
}

std::map<std::string, ActivityPtr> ItemsById(const Models::LocalData& data) {
    std::map<std::string, ActivityPtr> items;
    for (const auto& item : data.RRuleList) items.emplace(item->LocalId.value_or(""), item);
    for (const auto& [day, list] : data.ActivitySortList) {
        if (!list) continue;
        for (const auto& [id, item] : *list) items.emplace(id, item);
    }
    return items;
}

}  // namespace

void CalendarSync::Run(std::ostream& notes) {
    const std::vector<CalDavClient::Event> server = _client.Events(_calendar);
    std::map<std::string, const CalDavClient::Event*> there;
    for (const auto& event : server) there.emplace(PathOf(event.href), &event);
    std::map<std::string, ActivityPtr> here = ItemsById(*_session.Store().AppLocalData);

    for (auto known = _state.events.begin(); known != _state.events.end();) {
        const std::string id = known->first;
        const SyncState::Event last = known->second;
        const auto item = here.find(id);
        const auto event = there.find(last.href);
        known = std::next(known);
        if (item != here.end() && event != there.end()) {
            if (event->second->etag != last.etag) {
                Pull(id, *event->second, notes);
                ++received.changed;
            } else if (Fingerprint(*item->second) != last.seen) {
                const std::string etag = _client.Put(
                    last.href, IcsSchedule::EventText(*item->second), last.etag);
                _state.events[id] = {last.href, etag, Fingerprint(*item->second)};
                ++sent.changed;
            }
        } else if (item != here.end()) {
            _session.Delete(item->second);
            _state.events.erase(id);
            ++received.deleted;
        } else if (event != there.end()) {
            _client.Delete(last.href, last.etag);
            _state.events.erase(id);
            ++sent.deleted;
        } else {
            _state.events.erase(id);
        }
        if (event != there.end()) there.erase(event);
        if (item != here.end()) here.erase(item);
    }
    // An event that is new to this sync but holds an item of ours (a sync that stopped after
    // sending it) is linked, not taken twice.
    std::unordered_map<std::string, ActivityPtr> byUid;
    for (const auto& [id, item] : here) byUid.emplace(IcsSchedule::UidOf(*item), item);
    for (const auto& [href, event] : there) {
        IcsSchedule::Parsed parsed = IcsSchedule::Import(event->text);
        const auto mine = parsed.items.empty()
                              ? byUid.end()
                              : byUid.find(parsed.items.front()->EventId.value_or(""));
        if (mine != byUid.end()) {
            _state.events[mine->second->LocalId.value_or("")] = {href, event->etag,
                                                                 Fingerprint(*mine->second)};
            here.erase(mine->second->LocalId.value_or(""));
            continue;
        }
        Pull("", *event, notes);
        ++received.added;
    }
    for (const auto& [id, item] : here) {
        Push(item);
        ++sent.added;
    }
    _session.Save();
}

void CalendarSync::Pull(const std::string& id, const CalDavClient::Event& event,
                        std::ostream& notes) {
    IcsSchedule::Parsed parsed = IcsSchedule::Import(event.text);
    for (const auto& skipped : parsed.skipped) {
        notes << "kept on the server\t" << skipped.title << '\t' << skipped.start << '\t'
              << skipped.reason << '\n';
    }
    // An event the schedule cannot hold leaves what the item was.
    if (parsed.items.empty()) return;
    if (!id.empty()) {
        _session.Delete(_session.Item(id));
        _state.events.erase(id);
    }
    const ActivityPtr item = parsed.items.front();
    _session.Add(item);
    _state.events[item->LocalId.value_or("")] = {PathOf(event.href), event.etag,
                                                 Fingerprint(*item)};
}

void CalendarSync::Push(const ActivityPtr& item) {
    const std::string href = HrefFor(_calendar, IcsSchedule::UidOf(*item));
    const std::string etag = _client.Put(href, IcsSchedule::EventText(*item), "");
    _state.events[item->LocalId.value_or("")] = {href, etag, Fingerprint(*item)};
}

}  // namespace KeltoProject::DataTool
