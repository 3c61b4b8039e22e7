#pragma once

#include <map>
#include <string>

namespace engine::audio {

// Mixer groups under "Master", each with a volume in dB (-80 = silent), and volume parameters
// exposed by name, as the app sets them ("tarVoice" -> "Voice").
class AudioMixer {
  public:
    static AudioMixer& Shared();

    // Under "Master"; adding a group again keeps its volume.
    void AddGroup(const std::string& name);
    void ExposeVolume(const std::string& param, const std::string& group);
    // False for an unknown parameter. Values are clamped to -80..20 dB.
    bool SetFloat(const std::string& param, float dB);
    bool GetFloat(const std::string& param, float& dB) const;

    // Linear gain of a group, its parents' included; an unknown group plays as "Master".
    float Gain(const std::string& group) const;
    bool HasGroup(const std::string& group) const { return _groups.contains(group); }

    // 10^(dB/20), with -80 dB and below as exactly 0.
    static float DecibelToGain(float dB);

    static constexpr float SilentDb = -80.0f;

  private:
    struct Group {
        std::string parent;
        float dB = 0.0f;
    };
    std::map<std::string, Group> _groups{{"Master", Group{}}};
    std::map<std::string, std::string> _params;
};

}  // namespace engine::audio
