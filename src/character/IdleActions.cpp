/*
 * Adds up quiet time until it reaches a random wait, then returns the name of one action and draws
 * the next wait.
 */
#include "src/character/IdleActions.h"

#include <cmath>

namespace KeltoProject::Controllers::Character {

namespace {

constexpr int kLateFrom = 23;
constexpr int kLateUntil = 5;

}  // namespace

bool IdleActions::IsLate(int hour) {
    // The span crosses midnight, hence the "or": 23 and 4 are late, 5 is not.
    return hour >= kLateFrom || hour < kLateUntil;
}

const std::vector<std::string>& IdleActions::Actions(bool late) {
    static const std::vector<std::string> day{"IdleShift", "IdleGlance", "IdleHair", "IdleClock"};
    static const std::vector<std::string> night{"IdleSleepy", "Yawn"};
    return late ? night : day;
}

void IdleActions::Seed(unsigned seed) {
    _random.seed(seed);
    _wait = DrawWait();
}

float IdleActions::DrawWait() {
    // Both ends included.
    std::uniform_real_distribution<float> wait(kMinWait, std::nextafter(kMaxWait, kMaxWait + 1));
    return wait(_random);
}

std::string IdleActions::Pick(bool late) {
    std::vector<std::string> choices;
    for (const auto& name : Actions(late)) {
        if (name != _last) choices.push_back(name);
    }
    // Each list holds two names or more, so leaving out the last one still leaves a choice and
    // size() - 1 cannot wrap. At night the two actions simply alternate.
    std::uniform_int_distribution<size_t> index(0, choices.size() - 1);
    return choices[index(_random)];
}

std::string IdleActions::Update(float deltaSeconds, bool quiet, int hour) {
    if (!quiet) return {};
    _quietFor += deltaSeconds;
    if (_quietFor < _wait) return {};
    // Time beyond the wait is dropped, not carried over.
    _quietFor = 0;
    _wait = DrawWait();
    _last = Pick(IsLate(hour));
    return _last;
}

}  // namespace KeltoProject::Controllers::Character
