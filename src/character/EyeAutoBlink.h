#pragma once

#include <functional>
#include <random>

namespace KeltoProject::Controllers::Character {

// Blinks at random pauses. Each frame it writes the eye closing (0 open .. 1 shut) to Controller.
class EyeAutoBlink {
  public:
    enum class Phase { Idling = 0, ClosingEyes = 1, OpeningEyes = 2 };

    float Mean = 2.5f;
    float MaximumDeviation = 2;
    float Timescale = 10;
    // Receives the blink value; nothing blinks without it.
    std::function<void(float closure)> Controller;
    float T = 0;
    Phase CurrentPhase = Phase::Idling;
    float LastValue = 1;

    void Reset() { T = 0; }
    // Once a frame, after everything else has moved.
    void LateUpdate(float deltaSeconds);
    // Pins the pauses for tests.
    void Seed(unsigned seed) { _random.seed(seed); }

  private:
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace KeltoProject::Controllers::Character
