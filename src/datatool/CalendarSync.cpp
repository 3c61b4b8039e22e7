#include "src/datatool/CalendarSync.h"

#include <map>
#include <unordered_map>

#include "src/datatool/IcsSchedule.h"
#include "src/models/LocalData.h"
#include "src/models/StoreJson.h"

namespace KeltoProject::DataTool {
namespace {

using Models::ActivityData;
using Models::ActivityPtr;

constexpr int kPreconditionFailed = 412;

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

// The item an event text holds, or null when the schedule cannot hold it.
ActivityPtr ItemOf(const std::string& text) {
    if (text.empty()) return nullptr;
    IcsSchedule::Parsed parsed = IcsSchedule::Import(text);
    return parsed.items.empty() ? nullptr : parsed.items.front();
}

// The item as the last sync left it, or null before there was one.
ActivityPtr BaseOf(const std::string& json) {
    if (json.empty()) return nullptr;
    try {
        return std::make_shared<ActivityData>(Models::StoreJson::ReadActivity(json));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// One field of a merge: the side that changed it, the server's when both did.
template <typename T>
void Pick(T& out, const T& base, const T& here, const T& there) {
    out = here != base && there == base ? here : there;
}

ActivityPtr Merged(const ActivityData& base, const ActivityData& here, const ActivityData& there) {
    auto merged = std::make_shared<ActivityData>(there);
    Pick(merged->Name, base.Name, here.Name, there.Name);
    Pick(merged->Description, base.Description, here.Description, there.Description);
    if (here.Deadline != base.Deadline && there.Deadline == base.Deadline) {
        merged->Deadline = here.Deadline;
        merged->Status = here.Status;  // all-day goes with the time
    }
    Pick(merged->RRuleType, base.RRuleType, here.RRuleType, there.RRuleType);
    Pick(merged->advanceTime, base.advanceTime, here.advanceTime, there.advanceTime);
    merged->FinishSet.insert(here.FinishSet.begin(), here.FinishSet.end());
    return merged;
}

}  // namespace

void CalendarSync::Run(std::ostream& notes) {
    const std::vector<Event> server = _client.Events(_calendar);
    std::map<std::string, const Event*> there;
    for (const auto& event : server) there.emplace(PathOf(event.href), &event);
    std::map<std::string, ActivityPtr> here = ItemsById(*_session.Store().AppLocalData);

    const std::map<std::string, SyncState::Event> known = _state.events;
    for (const auto& [id, last] : known) {
        const auto item = here.find(id);
        const auto event = there.find(last.href);
        if (item != here.end() && event != there.end()) {
            Both(id, item->second, *event->second, notes);
        } else if (item != here.end()) {
            GoneThere(id, item->second, notes);
        } else if (event != there.end()) {
            GoneHere(id, *event->second, notes);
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
        const ActivityPtr theirs = ItemOf(event->text);
        const auto mine = theirs ? byUid.find(theirs->EventId.value_or("")) : byUid.end();
        if (mine == byUid.end()) {
            Pull("", *event, notes);
            ++received.added;
            continue;
        }
        Remember(*mine->second, href, event->etag);
        here.erase(mine->second->LocalId.value_or(""));
    }
    for (const auto& [id, item] : here) {
        if (Push(item, HrefFor(_calendar, IcsSchedule::UidOf(*item)), "", notes)) ++sent.added;
    }
    _session.Save();
}

void CalendarSync::Both(const std::string& id, const ActivityPtr& here, const Event& there,
                        std::ostream& notes) {
    const SyncState::Event last = _state.events[id];
    const bool changedThere = there.etag != last.etag;
    const bool changedHere = Fingerprint(*here) != last.seen;
    if (changedThere && changedHere) {
        Merge(id, here, there, notes);
    } else if (changedThere) {
        Pull(id, there, notes);
        ++received.changed;
    } else if (changedHere && Push(here, last.href, last.etag, notes)) {
        ++sent.changed;
    }
}

// Deleted on the server: the item goes too, unless it changed here since, when it goes back up.
void CalendarSync::GoneThere(const std::string& id, const ActivityPtr& here,
                             std::ostream& notes) {
    const SyncState::Event last = _state.events[id];
    _state.events.erase(id);
    if (Fingerprint(*here) != last.seen) {
        if (Push(here, last.href, "", notes)) ++sent.added;
        return;
    }
    _session.Delete(here);
    ++received.deleted;
}

// Deleted here: the event goes too, unless it changed on the server since, when it comes back.
void CalendarSync::GoneHere(const std::string& id, const Event& there, std::ostream& notes) {
    const SyncState::Event last = _state.events[id];
    _state.events.erase(id);
    if (there.etag == last.etag) {
        try {
            _client.Delete(last.href, last.etag);
            ++sent.deleted;
            return;
        } catch (const Sync::CalDavError& e) {
            if (e.Status() != kPreconditionFailed) throw;
        }
    }
    Pull("", there, notes);
    ++received.added;
}

void CalendarSync::Pull(const std::string& id, const Event& event, std::ostream& notes) {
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
    Remember(*item, PathOf(event.href), event.etag);
}

void CalendarSync::Merge(const std::string& id, const ActivityPtr& here, const Event& there,
                         std::ostream& notes) {
    const SyncState::Event last = _state.events[id];
    const ActivityPtr theirs = ItemOf(there.text);
    if (!theirs) {
        notes << "kept here\t" << here->Name.value_or("") << "\tthe server's version cannot be held\n";
        return;
    }
    const ActivityPtr base = BaseOf(last.base);
    const ActivityPtr merged = Merged(base ? *base : *theirs, *here, *theirs);
    _session.Delete(here);
    _state.events.erase(id);
    _session.Add(merged);
    ++received.changed;
    // Until the merge is on the server, the server's version is what this side changed from.
    _state.events[merged->LocalId.value_or("")] = {last.href, there.etag, Fingerprint(*theirs),
                                                   Models::StoreJson::Write(*theirs)};
    if (Fingerprint(*merged) != Fingerprint(*theirs) && Push(merged, last.href, there.etag, notes)) {
        ++sent.changed;
    }
}

bool CalendarSync::Push(const ActivityPtr& item, const std::string& href, const std::string& etag,
                        std::ostream& notes) {
    try {
        Remember(*item, href, _client.Put(href, IcsSchedule::EventText(*item), etag));
        return true;
    } catch (const Sync::CalDavError& e) {
        if (e.Status() != kPreconditionFailed) throw;
        notes << "changed on the server meanwhile\t" << item->Name.value_or("")
              << "\tmerged on the next sync\n";
        return false;
    }
}

void CalendarSync::Remember(const ActivityData& item, const std::string& href,
                            const std::string& etag) {
    _state.events[item.LocalId.value_or("")] = {href, etag, Fingerprint(item),
                                                Models::StoreJson::Write(item)};
}

}  // namespace KeltoProject::DataTool
