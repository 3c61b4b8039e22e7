#pragma once

#include <cstddef>
#include <string>

namespace engine::audio {

// Where the mixed sound goes. The audio system asks how many frames the output wants this frame
// and hands them over, interleaved floats at the backend's rate and channel count.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    // Frames to mix now, after `seconds` of engine time.
    virtual size_t FramesWanted(double seconds) = 0;
    virtual void Submit(const float* samples, size_t frames) = 0;
    virtual std::string Name() const = 0;
};

}  // namespace engine::audio
