/*
 * Keeps a source's playback as a start time on the engine clock and works out position and end
 * from it. The constructor and destructor keep the shared list behind All() to the sources alive.
 * Running past the clip's end does not clear _playing here; IsPlaying compares the elapsed time
 * with the clip's length instead.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/base/Time.h"

namespace engine::audio {

namespace {

std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::AudioSource(std::string group) : _group(std::move(group)) {
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Registry(), this);
}

const std::vector<AudioSource*>& AudioSource::All() {
    return Registry();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held lets it play on.
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!_clip) return;
    _playing = true;
    _startedAt = engine::Time::Seconds();
    _cursor = 0;
}

void AudioSource::Stop() {
    _playing = false;
    _cursor = 0;
}

bool AudioSource::IsPlaying() const {
    return _playing && _clip && engine::Time::Seconds() - _startedAt < _clip->Length();
}

double AudioSource::Time() const {
    // A clip that ran out reads its full length while _playing is still set.
    if (!_playing || !_clip) return 0.0;
    // A fresh scene resets engine time; a source started before that reads from 0.
    return std::clamp(engine::Time::Seconds() - _startedAt, 0.0, _clip->Length());
}

float AudioSource::CurrentLoudness() const {
    return IsPlaying() ? _clip->LoudnessAt(Time()) : 0.0f;
}

float AudioSource::CurrentHighShare() const {
    return IsPlaying() ? _clip->HighShareAt(Time()) : 0.0f;
}

}  // namespace engine::audio
