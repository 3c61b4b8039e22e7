/*
 * Turns JSON text into key-framed curves bound to a rig's parameters and reads values off them at
 * a given time. Load reads the file and hands its text to Parse, which checks each key as it goes
 * and throws on the first fault, so a caller gets a whole motion or none. ValueAt leans on what
 * Parse has made sure of, that key times strictly rise, and does not check it again.
 */
#include "engine/puppet/Motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/base/Log.h"

namespace engine::puppet {

using tween::Ease;

// Names must match exactly, case included; on false `out` is left as it was.
bool ParseEase(std::string_view name, Ease& out) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 17> kNames{{
        {"Linear", Ease::Linear},
        {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},
        {"InBack", Ease::InBack},
        {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},
        {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic},
        {"OutSpring", Ease::OutSpring},
    }};
    for (const auto& [n, e] : kNames) {
        if (n == name) {
            out = e;
            return true;
        }
    }
    return false;
}

float Motion::Curve::ValueAt(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than `time`. The two returns above rule out both ends, so `next` and the
    // key before it exist.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (discrete) return a.value;
    // Keys [0, 0] and [0.5, 6] at time 0.25 give u = 0.5, and the later key's ease bends that
    // before it scales the 6. Times that strictly rise keep the divisor above zero.
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * tween::Evaluate(b.ease, u);
}

Motion Motion::Parse(std::string_view text, const std::string& label, const Rig& rig) {
    using nlohmann::json;
    // Throws and so never returns, which is why the checks below go on without an else.
    auto fail = [&](const std::string& reason) -> void {
        throw std::runtime_error(label + ": " + reason);
    };
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number past a double
        fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) fail("the top level must be an object");
    Motion motion;
    auto number = [&](const json& j, const std::string& what) {
        if (!j.is_number()) fail(what + " must be a number");
        const double value = j.get<double>();
        // Written as a negated <= so that a NaN would fail too; the bound keeps the cast to float
        // defined.
        if (!(std::abs(value) <= std::numeric_limits<float>::max()))
            fail(what + " is out of range");
        return static_cast<float>(value);
    };
    if (!root.contains("duration")) fail("\"duration\" is missing");
    motion.duration = number(root["duration"], "\"duration\"");
    if (!(motion.duration > 0)) fail("\"duration\" must be positive");
    if (root.contains("fadeIn")) motion.fadeIn = std::max(0.0f, number(root["fadeIn"], "fadeIn"));
    if (root.contains("fadeOut")) {
        motion.fadeOut = std::max(0.0f, number(root["fadeOut"], "fadeOut"));
    }
    if (!root.contains("curves") || !root["curves"].is_object()) fail("\"curves\" is missing");
    for (const auto& [name, keys] : root["curves"].items()) {
        Curve curve;
        curve.parameter = rig.ParameterIndex(name);
        // The index is tested first because a name the rig lacks gives a negative one.
        curve.discrete = curve.parameter >= 0 && rig.parameters[size_t(curve.parameter)].discrete;
        const std::string where = "curve \"" + name + "\"";
        if (!keys.is_array() || keys.empty()) fail(where + " needs a list of keys");
        for (const auto& k : keys) {
            if (!k.is_array() || k.size() < 2 || k.size() > 3) {
                fail(where + ": a key is [time, value] or [time, value, ease]");
            }
            Key key;
            key.time = number(k[0], where + " key time");
            key.value = number(k[1], where + " key value");
            if (k.size() == 3) {
                if (!k[2].is_string() || !ParseEase(k[2].get<std::string>(), key.ease)) {
                    fail(where + ": unknown ease " + k[2].dump());
                }
            }
            // The small slack lets a last key sit on the duration despite float rounding: with
            // 1.6, a key at 1.60005 passes and one at 1.601 fails.
            if (key.time < 0 || key.time > motion.duration + 1e-4f) {
                fail(where + ": key at " + std::to_string(key.time) + " s lies outside the motion");
            }
            // Compared as floats, so two times that differ only beyond float precision count as
            // equal and fail.
            if (!curve.keys.empty() && key.time <= curve.keys.back().time) {
                fail(where + ": key times must rise");
            }
            curve.keys.push_back(key);
        }
        // Decided only after the keys are checked, so a curve the rig has no use for must still be
        // well formed.
        if (curve.parameter < 0) {
            motion.unknownParameters.push_back(name);
        } else {
            motion.curves.push_back(std::move(curve));
        }
    }
    return motion;
}

Motion Motion::Load(const std::string& path, const Rig& rig) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    Motion motion = Parse(text.str(), path, rig);
    for (const auto& name : motion.unknownParameters) {
        Log::Warning(path + ": the rig has no parameter \"" + name + "\"; its curve is left out");
    }
    return motion;
}

}  // namespace engine::puppet
