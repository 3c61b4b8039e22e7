#pragma once

#include <SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

// The sound card through SDL's queue: no callback thread of ours, the main thread tops the
// queue up once a frame to stay a little ahead of the device.
class SdlAudioBackend : public AudioBackend {
  public:
    // nullptr when no device opens; `error` then says why.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int SampleRate() const override { return _rate; }
    int Channels() const override { return _channels; }
    size_t FramesWanted(double seconds) override;
    void Submit(const float* samples, size_t frames) override;
    std::string Name() const override;

    // Kept queued ahead of the device: enough for a frame that runs late, little enough that
    // a line starts when her mouth does.
    static constexpr double kLeadSeconds = 0.08;

  private:
    SdlAudioBackend(SDL_AudioDeviceID device, int rate, int channels);

    SDL_AudioDeviceID _device = 0;
    int _rate = 48000;
    int _channels = 2;
    std::vector<int16_t> _buffer;
};

}  // namespace engine::audio
