#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Keeps frames in step with real time where that matters. Headless with the virtual clock,
// frames run as fast as the machine allows, except while the network is busy: then virtual
// time must not outrun real time, so a reply lands at the virtual moment it would for a person
// and time-outs keep their meaning. Without the virtual clock every frame waits for its slot.
class FramePacer {
  public:
    using Seconds = std::chrono::duration<double>;
    using Now = std::function<Seconds()>;  // a monotonic real clock
    using Sleep = std::function<void(Seconds)>;

    explicit FramePacer(bool virtualTime, Now now = SteadyNow, Sleep sleep = ThreadSleep);

    // True while an HTTP request is in flight; the app's network layer sets it.
    std::function<bool()> IsNetworkBusy;

    // Call before each frame of `frameSeconds` of app time: waits as the rule above says.
    void BeforeFrame(double frameSeconds);

    static Seconds SteadyNow();
    static void ThreadSleep(Seconds span);

  private:
    bool MustKeepRealTime() const;

    bool _virtualTime = false;
    Now _now;
    Sleep _sleep;
    bool _pacing = false;   // was the previous frame paced?
    Seconds _slotStart{0};  // real time at which the previous paced frame began
};

}  // namespace engine
