// A motion file against the character's own rig. Reading ends in a motion or one
// std::runtime_error; a motion's keys are in order inside its duration, every curve drives a
// parameter of the rig, and its values stay finite before, between and after the keys.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/puppet/Motion.h"
#include "engine/puppet/Rig.h"
#include "fuzz/FuzzCheck.h"

namespace {

using engine::puppet::Motion;
using engine::puppet::Rig;
using KeltoProject::Fuzz::Expect;

const Rig& CharacterRig() {
    static const Rig rig = [] {
        const char* root = std::getenv("KELTO_RESOURCES");
        return Rig::Load(std::string(root ? root : "resources") + "/character/rig.json");
    }();
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Rig& rig = CharacterRig();
    Motion motion;
    try {
        motion = Motion::Parse(KeltoProject::Fuzz::TextOf(data, size), "fuzz", rig);
    } catch (const std::runtime_error&) {
        return 0;
    }
    Expect(std::isfinite(motion.duration) && motion.duration > 0, "a motion lasts");
    Expect(std::isfinite(motion.fadeIn) && std::isfinite(motion.fadeOut), "fades are finite");
    for (const auto& curve : motion.curves) {
        Expect(curve.parameter >= 0 && curve.parameter < static_cast<int>(rig.parameters.size()),
               "a curve drives a parameter of the rig");
        float last = 0;
        for (const auto& key : curve.keys) {
            Expect(std::isfinite(key.time) && std::isfinite(key.value), "keys are finite");
            Expect(key.time >= last && key.time <= motion.duration, "keys in order, in time");
            last = key.time;
        }
        for (int step = -1; step <= 17; ++step) {
            const float value = curve.ValueAt(motion.duration * static_cast<float>(step) / 16);
            Expect(std::isfinite(value), "a curve's value is finite");
        }
    }
    return 0;
}
