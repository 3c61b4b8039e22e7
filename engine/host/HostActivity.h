#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// What the host runs on: the app words its texts for it (a phone's permissions and system
// calendar, or a computer's microphone, data folder and package installer).
enum class HostDevice { Phone, Computer };

// Stand-in for the phone's host activity: the app calls its methods by name with positional
// arguments and gets a reply text back; the host talks back by sending messages (a method name
// and one text) to a receiver of the app, by name, through HostMessages.
class HostActivity {
  public:
    using Arg = std::variant<std::string, bool, int32_t>;
    using Args = std::vector<Arg>;

    virtual ~HostActivity() = default;

    // The reply text, or nothing when the host has no answer. May throw like a failed call
    // into the real host would (unknown method, wrong arguments); callers treat that as no reply.
    virtual std::optional<std::string> Call(std::string_view method, const Args& args) = 0;

    // Whether a microphone is there to record from. Not a host method on the phone (the engine
    // lists microphones), but on a desktop the host is where the device facts live.
    virtual bool HasMicrophone() { return false; }

    virtual HostDevice Device() const { return HostDevice::Phone; }
    // The kind of package this copy of the app updates from ("apk", "deb"); empty when it takes
    // none (built and installed from source: a new version comes the same way).
    virtual std::string UpdatePackageType() const { return "apk"; }

    // The app's receiver of host messages, by name.
    const std::string& Receiver() const { return _receiver; }
    void SetReceiver(std::string name) { _receiver = std::move(name); }

    // Queues a message to the app's receiver; it arrives at the next HostMessages::Pump().
    void SendToApp(std::string method, std::string text) const;

    // The reply envelope the app parses: {"code": code, "data": data}.
    static std::string Reply(int32_t code, std::string_view data = "");

    // Argument readers for host method tables; a missing or mistyped argument throws
    // std::invalid_argument, as a call with the wrong signature does on the phone.
    static const std::string& TextArg(const Args& args, size_t index);
    static bool BoolArg(const Args& args, size_t index);
    static int32_t IntArg(const Args& args, size_t index);
    static void ExpectArgCount(const Args& args, size_t count);

  private:
    std::string _receiver = "LiveWallpaperManager";
};

}  // namespace engine
