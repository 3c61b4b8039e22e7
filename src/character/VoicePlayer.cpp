/*
 * Turns a sentence id into sound: the id is looked up among the clips already loaded, else read
 * from the resources, and the clip replaces the one in the single audio source. Muting acts on the
 * mixer group's volume and not on the source, so a line's playing time runs on. Muting and storing
 * the switch are separate calls; Start() joins them by applying the stored value.
 */
#include "src/character/VoicePlayer.h"

#include <algorithm>

#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"

namespace KeltoProject::Controllers {

namespace {

constexpr const char* kGroup = "Voice";
constexpr const char* kVolumeParam = "tarVoice";

}  // namespace

VoicePlayer::VoicePlayer() {
    AM.AddGroup(kGroup);
    AM.ExposeVolume(kVolumeParam, kGroup);
}

void VoicePlayer::Start() {
    MuteVoice(!GetVoiceStatusFromStorage());
}

void VoicePlayer::Play(const std::string& sentenceId) {
    auto cached = std::find_if(_cache.begin(), _cache.end(),
                               [&](const auto& entry) { return entry.first == sentenceId; });
    if (cached != _cache.end()) {
        // Moved out before the erase, which destroys the element and invalidates `cached`.
        auto entry = std::move(*cached);
        _cache.erase(cached);
        _cache.push_front(std::move(entry));
    } else {
        const auto file = engine::Resources::Find("voice/" + sentenceId);
        if (!file) return;  // a line without a recording is only a subtitle
        std::shared_ptr<const engine::audio::AudioClip> clip;
        try {
            clip = engine::audio::AudioClip::LoadWav(*file);
        } catch (const std::exception&) {
            return;  // an unreadable clip is as silent as a missing one
        }
        _cache.emplace_front(sentenceId, std::move(clip));
        // A ninth clip pushes out the one played longest ago; failed loads never get here, so they
        // are tried again next time.
        if (_cache.size() > kCachedClips) _cache.pop_back();
    }
    Play(_cache.front().second);
}

void VoicePlayer::Play(std::shared_ptr<const engine::audio::AudioClip> clip) {
    if (!clip) return;
    audioSource.SetClip(std::move(clip));
    audioSource.Play();
}

void VoicePlayer::Stop() {
    audioSource.Stop();
    audioSource.SetClip(nullptr);
}

double VoicePlayer::AudibleFor() const {
    float dB = 0;
    if (!audioSource.IsPlaying() || !audioSource.Clip()) return 0;
    if (AM.GetFloat(kVolumeParam, dB) && dB <= engine::audio::AudioMixer::SilentDb) return 0;
    // 1.5 s into a 4 s clip gives 2.5; a time past the end gives 0.
    return std::max(0.0, audioSource.Clip()->Length() - audioSource.Time());
}

void VoicePlayer::MuteVoice(bool isMute) {
    AM.SetFloat(kVolumeParam, isMute ? engine::audio::AudioMixer::SilentDb : 0.0f);
}

void VoicePlayer::SaveVoiceStatusToStorage(bool active) {
    engine::Preferences::SetString(_saveKey, active ? "1" : "0");
}

bool VoicePlayer::GetVoiceStatusFromStorage() {
    const std::string stored = engine::Preferences::GetString(_saveKey);
    if (stored.empty()) {
        engine::Preferences::SetString(_saveKey, "0");
        return false;
    }
    return stored == "1";
}

}  // namespace KeltoProject::Controllers
