/*
 * Moves through pause, closing and opening, one step a frame, using T first as a countdown and
 * then as the angle of a sine. Nothing is written during a pause, so the eyes keep the fully open
 * value written last.
 */
#include "src/character/EyeAutoBlink.h"

#include <cmath>
#include <numbers>

namespace KeltoProject::Controllers::Character {

void EyeAutoBlink::LateUpdate(float deltaSeconds) {
    if (!Controller) return;
    if (CurrentPhase == Phase::Idling) {
        T -= deltaSeconds;
        if (T >= 0) return;
        // From here |sin T| falls from 1 to 0 at T = 0 and climbs back to 1 at half pi. At
        // Timescale 10 that sweep of pi takes about 0.31 s.
        T = -std::numbers::pi_v<float> / 2;
        CurrentPhase = Phase::ClosingEyes;
        LastValue = 1;
    }
    T += deltaSeconds * Timescale;
    float value = std::fabs(std::sin(T));
    if (CurrentPhase == Phase::OpeningEyes) {
        // The value turns down again only past the peak, so the blink is over; 1 is written in its
        // place to leave the eyes fully open.
        if (value < LastValue) {
            CurrentPhase = Phase::Idling;
            // Both ends included: the pause may be exactly Mean ± MaximumDeviation.
            std::uniform_real_distribution<float> pause(
                -MaximumDeviation, std::nextafter(MaximumDeviation, MaximumDeviation + 1));
            // With the default values the pause lies between 0.5 and 4.5 seconds.
            T = Mean + pause(_random);
            value = 1;
        }
    } else if (CurrentPhase == Phase::ClosingEyes && value > LastValue) {
        CurrentPhase = Phase::OpeningEyes;
    }
    Controller(1 - value);
    LastValue = value;
}

}  // namespace KeltoProject::Controllers::Character
