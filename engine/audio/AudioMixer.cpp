/*
 * Keeps a volume in dB for each group and turns it into a linear gain on request. Parameters only
 * map a name to a group, so two parameters on one group change the same volume.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

AudioMixer& AudioMixer::Shared() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::AddGroup(const std::string& name) {
    if (name.empty() || _groups.contains(name)) return;
    _groups[name] = Group{"Master", 0.0f};
}

void AudioMixer::ExposeVolume(const std::string& param, const std::string& group) {
    AddGroup(group);
    // AddGroup ignores an empty name, so such a parameter drives Master. The stored group
    // therefore exists, which SetFloat and GetFloat rely on.
    _params[param] = _groups.contains(group) ? group : "Master";
}

bool AudioMixer::SetFloat(const std::string& param, float dB) {
    const auto it = _params.find(param);
    if (it == _params.end()) return false;
    // NaN reads as silence rather than poisoning every sample it touches.
    _groups[it->second].dB = dB >= SilentDb ? std::min(dB, 20.0f) : SilentDb;
    return true;
}

bool AudioMixer::GetFloat(const std::string& param, float& dB) const {
    const auto it = _params.find(param);
    if (it == _params.end()) return false;
    dB = _groups.at(it->second).dB;
    return true;
}

float AudioMixer::Gain(const std::string& group) const {
    auto it = _groups.find(group);
    if (it == _groups.end()) it = _groups.find("Master");
    float gain = 1.0f;
    // Groups hang directly under Master, so the walk is two steps at most.
    while (it != _groups.end()) {
        // Gains multiply along the way up: a group at -20 dB under a Master at -20 dB gives 0.1 *
        // 0.1 = 0.01.
        gain *= DecibelToGain(it->second.dB);
        if (it->second.parent.empty()) break;
        it = _groups.find(it->second.parent);
    }
    return gain;
}

float AudioMixer::DecibelToGain(float dB) {
    // Written as a negation so that NaN also gives 0.
    if (!(dB > SilentDb)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

}  // namespace engine::audio
