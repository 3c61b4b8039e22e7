#pragma once

#include <random>
#include <string>
#include <vector>

namespace KeltoProject::Controllers::Character {

// Her small idle actions over the breathing and sway: after a wait of 20-60 s of quiet (no
// line, no motion; a busy time pauses the wait, as her lines come often), one action, the wait
// drawn afresh each time; late at night (23:00-05:00) a sleepy one instead. The same action
// never comes twice running.
class IdleActions {
  public:
    static constexpr float kMinWait = 20;
    static constexpr float kMaxWait = 60;

    // Once a frame. `quiet`: nothing else runs this frame; `hour`: the local hour, 0..23.
    // The action to start now, "" for none.
    std::string Update(float deltaSeconds, bool quiet, int hour);

    static bool IsLate(int hour);
    // The actions of the day, or of late hours.
    static const std::vector<std::string>& Actions(bool late);

    // Seconds of quiet the next action waits for, in all.
    float Wait() const { return _wait; }
    const std::string& Last() const { return _last; }
    void Seed(unsigned seed);

  private:
    float DrawWait();
    std::string Pick(bool late);

    std::mt19937 _random{std::random_device{}()};
    float _wait = DrawWait();
    float _quietFor = 0;
    std::string _last;
};

}  // namespace KeltoProject::Controllers::Character
