#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/puppet/Rig.h"
#include "engine/tween/Ease.h"

namespace engine::puppet {

// A key-framed motion: per parameter a curve of keys [time, value, ease]. The ease shapes the
// way into its key from the one before (in-out sine when left out); discrete parameters step at
// their keys. Before its first key a curve holds that key's value, after its last the last one.
//   {"duration": 1.6, "fadeIn": 0.2, "fadeOut": 0.2,
//    "curves": {"HeadAngle": [[0, 0], [0.5, 6, "OutSine"], [1.6, 0]]}}
class Motion {
  public:
    struct Key {
        float time = 0;
        float value = 0;
        tween::Ease ease = tween::Ease::InOutSine;
    };
    struct Curve {
        int parameter = -1;  // index into the rig's parameters
        bool discrete = false;
        std::vector<Key> keys;
        float ValueAt(float time) const;
    };

    // Throws std::runtime_error naming `label`: bad JSON, unknown ease, keys out of order or
    // outside the duration. A curve of a parameter the rig lacks is left out (a rig need not
    // bind everything a motion moves) and listed in `unknownParameters`.
    static Motion Parse(std::string_view json, const std::string& label, const Rig& rig);
    static Motion Load(const std::string& path, const Rig& rig);

    std::string name;
    float duration = 1;
    float fadeIn = 0.2f;
    float fadeOut = 0.2f;
    std::vector<Curve> curves;
    std::vector<std::string> unknownParameters;
};

// An ease by its name as written in motion files ("OutSine", "InOutBack", "OutSpring", ...).
bool ParseEase(std::string_view name, tween::Ease& out);

}  // namespace engine::puppet
