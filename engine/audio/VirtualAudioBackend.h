#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

// Silent output for headless runs and tests: it takes as many frames as engine time says and
// keeps what a test needs to see that something played.
class VirtualAudioBackend : public AudioBackend {
  public:
    explicit VirtualAudioBackend(int sampleRate = 48000, int channels = 2);

    int SampleRate() const override { return _rate; }
    int Channels() const override { return _channels; }
    size_t FramesWanted(double seconds) override;
    void Submit(const float* samples, size_t frames) override;
    std::string Name() const override { return "virtual"; }

    int64_t MixedFrames() const { return _mixedFrames; }
    // Largest |sample| of the last block handed over (0 for an empty block).
    float LastPeak() const { return _lastPeak; }
    // Frames with any sound in them, since the start.
    int64_t AudibleFrames() const { return _audibleFrames; }

  private:
    int _rate = 48000;
    int _channels = 2;
    double _elapsed = 0;     // seconds of engine time asked about
    int64_t _requested = 0;  // frames handed out for them
    int64_t _mixedFrames = 0;
    int64_t _audibleFrames = 0;
    float _lastPeak = 0;
};

}  // namespace engine::audio
