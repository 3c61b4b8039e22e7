#pragma once

#include <SDL_audio.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MicrophoneSource.h"

namespace engine::audio {

// A capture device of the sound card through SDL's queue: SDL converts to one float channel at
// the rate asked for, and the main thread takes what queued up whenever it reads.
class SdlMicrophone : public MicrophoneSource {
  public:
    // One per capture device SDL lists; none when the audio system will not start.
    static std::vector<std::unique_ptr<SdlMicrophone>> List();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    std::string Name() const override { return _name; }
    bool Open(int frequency) override;
    void Close() override;
    void Read(std::vector<float>& out) override;

  private:
    explicit SdlMicrophone(std::string name) : _name(std::move(name)) {}

    std::string _name;
    SDL_AudioDeviceID _device = 0;
    std::vector<float> _buffer;
};

}  // namespace engine::audio
