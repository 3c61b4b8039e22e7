#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Plays one clip at a time through a mixer group. Its time runs with engine time; the audio
// system mixes every playing source once a frame.
class AudioSource {
  public:
    explicit AudioSource(std::string group = "Master");
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // nullptr clears (and stops).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // From the start; a clip still playing is cut.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    double Time() const;
    // The clip's loudness at Time(); 0 when not playing. The group's volume does not change it.
    float CurrentLoudness() const;
    // The clip's high band share at Time() (AudioClip::HighShareAt); 0 when not playing.
    float CurrentHighShare() const;
    const std::string& Group() const { return _group; }

    // Every source alive, for the mixing pass.
    static const std::vector<AudioSource*>& All();

  private:
    friend class AudioSystem;
    std::string _group;
    std::shared_ptr<const AudioClip> _clip;
    bool _playing = false;
    double _startedAt = 0;  // engine time of Play()
    double _cursor = 0;     // next clip frame to mix (fractional when resampling)
};

}  // namespace engine::audio
