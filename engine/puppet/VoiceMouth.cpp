#include "engine/puppet/VoiceMouth.h"

namespace engine::puppet {

namespace {
constexpr float kOpen = 0.08f;    // a syllable starts above this
constexpr float kClose = 0.05f;   // and ends below this
constexpr float kFull = 0.45f;    // below this the mouth only half opens
constexpr float kBright = 0.12f;  // high share from which a sound reads as "i"/"e"
constexpr float kDark = 0.03f;   // and under which as "o"
constexpr float kShortest = 0.045f;  // a shape shows at least about three frames: no flicker

bool IsOpen(int shape) {
    return shape != VoiceMouth::kQuiet && shape != VoiceMouth::kClosed;
}

// The vowel the band suggests, loudness aside.
int ByBand(float highShare) {
    if (highShare >= kBright) return VoiceMouth::kShapeIE;
    if (highShare < kDark) return VoiceMouth::kShapeO;
    return VoiceMouth::kShapeA;
}
}  // namespace

void VoiceMouth::Update(const VoiceSound& sound, float deltaSeconds) {
    _held += deltaSeconds;  // the time shown before this frame
    const int want = Wanted(sound, deltaSeconds);
    if (want == _shape) return;
    // Opening and falling quiet react at once; anything else waits out the shortest showing.
    if (!IsOpen(_shape) || want == kQuiet || _held >= kShortest) Show(want);
}

int VoiceMouth::Wanted(const VoiceSound& sound, float deltaSeconds) const {
    if (!sound.playing) return kQuiet;
    const bool open = IsOpen(_shape) ? sound.level >= kClose : sound.level > kOpen;
    if (!open) return kClosed;
    const int shape = sound.level < kFull ? kHalfOpen : ByBand(sound.highShare);
    const bool heldLongEnough = _held + deltaSeconds > kLongestHold + 1e-4f;
    if (shape != _shape || !heldLongEnough) return shape;
    // Held a syllable long: a few frames half open (or, from half open, the band's vowel) and
    // back, as a mouth moves on a long vowel.
    return _shape == kHalfOpen ? ByBand(sound.highShare) : kHalfOpen;
}

void VoiceMouth::Show(int shape) {
    _shape = shape;
    _held = 0;
}

}  // namespace engine::puppet
