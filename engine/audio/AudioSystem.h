#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class AudioMixer;

// Mixes every playing source into the output once a frame, on the main thread. The shell owns
// one and pumps it after the scene's frame.
class AudioSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();

    // The window's choice: the sound card, else silent output with one log line.
    static std::unique_ptr<AudioBackend> OpenDevice();

    // After `seconds` of engine time: mixes what the backend wants and hands it over.
    void Pump(double seconds);
    AudioBackend& Backend() const { return *_backend; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Adds `frames` frames of every playing source into `out` (interleaved, `channels` wide,
    // at `rate`), each source scaled by its group's gain, and moves the sources on.
    static void Mix(std::vector<float>& out, size_t frames, int rate, int channels,
                    const AudioMixer& mixer);

  private:
    std::unique_ptr<AudioBackend> _backend;
    std::vector<float> _block;
};

}  // namespace engine::audio
