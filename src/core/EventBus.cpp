/*
 * Delivers events to callbacks held in two separate maps, one for plain handlers and one for
 * handlers with data. An event emitted one way does not reach handlers registered the other way,
 * and one without handlers is ignored.
 */
#include "src/core/EventBus.h"

namespace KeltoProject::Commons {

void EventBus::Register(EventSet eventSet, std::function<void()> cb) {
    _handlers[eventSet].push_back(std::move(cb));
}

void EventBus::Emit(EventSet eventSet) {
    const auto it = _handlers.find(eventSet);
    if (it == _handlers.end()) return;
    // A copy: handlers may register or remove handlers of this event while it runs.
    const auto handlers = it->second;
    for (const auto& cb : handlers) cb();
}

// Drops all plain handlers of the event, not a single one. An emit already running still finishes
// its own copy.
void EventBus::Remove(EventSet eventSet) { _handlers.erase(eventSet); }

void EventBus::RegisterWithData(EventSet eventSet, std::function<void(const EventData&)> cb) {
    _dataHandlers[eventSet].push_back(std::move(cb));
}

void EventBus::EmitWithData(EventSet eventSet, const EventData& data) {
    const auto it = _dataHandlers.find(eventSet);
    if (it == _dataHandlers.end()) return;
    const auto handlers = it->second;
    for (const auto& cb : handlers) cb(data);
}

void EventBus::RemoveWithData(EventSet eventSet) { _dataHandlers.erase(eventSet); }

void EventBus::Reset() {
    _handlers.clear();
    _dataHandlers.clear();
}

}  // namespace KeltoProject::Commons
