#pragma once

#include <functional>
#include <string>

namespace engine {

// Messages from the host to the app's receivers, addressed by receiver name like the phone's
// host addresses a scene object. Sending may happen on any thread; delivery happens on the main
// thread, in sending order, when Pump() runs (once a frame, by HostMessagePump or the shell).
class HostMessages {
  public:
    using Handler = std::function<void(const std::string& method, const std::string& text)>;

    // A second registration under the same name replaces the first.
    static void Register(const std::string& receiver, Handler handler);
    static void Unregister(const std::string& receiver);
    static bool IsRegistered(const std::string& receiver);

    static void Send(std::string receiver, std::string method, std::string text);

    // Delivers what was queued before the call; messages sent by a handler wait for the next
    // pump. A message to a name nobody registered is dropped with an engine log line. Returns
    // the number of messages delivered.
    static int Pump();

    // Drops queued messages and receivers (a fresh start in tests).
    static void Reset();
};

}  // namespace engine
