#include "engine/puppet/VoiceMouth.h"

namespace engine::puppet {

namespace {
constexpr float kOpen = 0.08f;   // speech starts above this
constexpr float kClose = 0.05f;  // and stops below this
constexpr float kLoud = 0.45f;   // "a" above this
constexpr float kSoft = 0.35f;   // back to "o" below this
constexpr float kHold = 0.06f;   // a shape shows at least this long (about four frames)
}  // namespace

void VoiceMouth::Update(float level, float deltaSeconds) {
    _held += deltaSeconds;
    int want = _shape;
    switch (_shape) {
        case kQuiet:
            if (level > kOpen) want = level > kLoud ? kShapeA : kShapeO;
            break;
        case kShapeO:
            if (level < kClose) {
                want = kQuiet;
            } else if (level > kLoud) {
                want = kShapeA;
            }
            break;
        default:  // kShapeA
            if (level < kClose) {
                want = kQuiet;
            } else if (level < kSoft) {
                want = kShapeO;
            }
            break;
    }
    // Opening reacts at once; changing or closing waits out the hold.
    if (want != _shape && (_shape == kQuiet || _held >= kHold)) {
        _shape = want;
        _held = 0;
    }
}

}  // namespace engine::puppet
