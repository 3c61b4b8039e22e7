#pragma once

#include <any>
#include <functional>
#include <map>
#include <vector>

#include "src/core/EventSet.h"

namespace KeltoProject::Commons {

// Loosely typed payload values; a handler reads each position by type.
using EventData = std::vector<std::any>;

// The process-wide event hub. Handlers run at once, inside the emit, in registration order; a
// handler may emit further events. An exception from a handler leaves the emit and the later
// handlers of that event do not run. Main thread only.
class EventBus {
public:
    static void Register(EventSet eventSet, std::function<void()> cb);
    static void Emit(EventSet eventSet);
    static void Remove(EventSet eventSet);

    static void RegisterWithData(EventSet eventSet, std::function<void(const EventData&)> cb);
    static void EmitWithData(EventSet eventSet, const EventData& data);
    static void RemoveWithData(EventSet eventSet);

    // Drops every handler of both kinds, for a fresh scene.
    static void Reset();

private:
    static inline std::map<EventSet, std::vector<std::function<void()>>> _handlers;
    static inline std::map<EventSet, std::vector<std::function<void(const EventData&)>>>
        _dataHandlers;
};

}  // namespace KeltoProject::Commons
