#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/puppet/VoiceMouth.h"

namespace KeltoProject::Controllers {

// Plays her voice lines ("voice/<sentence id>" clips) through the "Voice" mixer group and keeps
// the user's voice switch. The last few clips stay loaded (taps often repeat a line), not every
// line of a long run; a line without a clip is silent.
class VoicePlayer : public engine::Component, public engine::SingleInstance<VoicePlayer> {
  public:
    VoicePlayer();

    // Applies the stored switch.
    void Start() override;

    void Play(const std::string& sentenceId);
    // nullptr is ignored.
    void Play(std::shared_ptr<const engine::audio::AudioClip> clip);
    // Stops and clears the clip.
    void Stop();
    // Muted lines keep playing, silently.
    void MuteVoice(bool isMute);
    void SaveVoiceStatusToStorage(bool active);
    // True only for "1"; a missing or empty value is stored (and flushed) as "0" first.
    bool GetVoiceStatusFromStorage();

    // Seconds the line playing now is still heard: 0 when nothing plays or the voice is muted.
    double AudibleFor() const;

    // Loudness of the line at this moment, 0..1, for the lip sync; 0 when nothing plays.
    float CurrentLoudness() const { return audioSource.CurrentLoudness(); }
    // The line at this moment for her mouth (muted lines too: she still speaks them).
    engine::puppet::VoiceSound CurrentSound() const {
        return {audioSource.IsPlaying(), CurrentLoudness(), audioSource.CurrentHighShare()};
    }

    engine::audio::AudioSource audioSource{"Voice"};
    engine::audio::AudioMixer& AM = engine::audio::AudioMixer::Shared();

  private:
    static constexpr const char* _saveKey = "QinglanVoice";
    static constexpr size_t kCachedClips = 8;
    // Most recently played first.
    std::deque<std::pair<std::string, std::shared_ptr<const engine::audio::AudioClip>>> _cache;
};

}  // namespace KeltoProject::Controllers
