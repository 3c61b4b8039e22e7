/*
 * Carries messages from any thread to handlers that run inside Pump. Send appends to a queue under
 * a mutex, and Pump takes the whole queue and looks up each receiver by name only at delivery. The
 * receiver map has no lock, so everything except Send has to stay on one thread.
 */
#include "engine/host/HostMessages.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct Message {
    std::string receiver;
    std::string method;
    std::string text;
};

// The queue is the only part other threads touch; receivers live on the main thread.
std::mutex queueMutex;
std::vector<Message> queue;
std::map<std::string, HostMessages::Handler, std::less<>> receivers;

}  // namespace

void HostMessages::Register(const std::string& receiver, Handler handler) {
    receivers[receiver] = std::move(handler);
}

void HostMessages::Unregister(const std::string& receiver) {
    receivers.erase(receiver);
}

bool HostMessages::IsRegistered(const std::string& receiver) {
    return receivers.contains(receiver);
}

void HostMessages::Send(std::string receiver, std::string method, std::string text) {
    std::lock_guard lock(queueMutex);
    queue.push_back({std::move(receiver), std::move(method), std::move(text)});
}

int HostMessages::Pump() {
    std::vector<Message> due;
    {
        // The lock covers only the swap. A handler that calls Send would deadlock if the mutex
        // were still held, and its message now lands in the emptied queue for the next pump.
        std::lock_guard lock(queueMutex);
        due.swap(queue);
    }
    int delivered = 0;
    for (const auto& message : due) {
        const auto it = receivers.find(message.receiver);
        // Looked up anew for each message, since an earlier handler may have changed the map. An
        // empty handler counts as unknown because calling it would throw.
        if (it == receivers.end() || !it->second) {
            Log::Warning("host message " + message.method + " for unknown receiver " +
                         message.receiver);
            continue;
        }
        // A copy: the handler may unregister itself.
        const Handler handler = it->second;
        handler(message.method, message.text);
        ++delivered;
    }
    return delivered;
}

void HostMessages::Reset() {
    {
        std::lock_guard lock(queueMutex);
        queue.clear();
    }
    receivers.clear();
}

}  // namespace engine
