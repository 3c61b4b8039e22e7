#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/MicrophoneSource.h"

namespace engine::audio {

// A microphone with no hardware: it hears a sound given to it (a WAV file of any common format,
// or samples), from the start each time a recording opens it, then silence. It hears as fast as
// engine time goes, so a virtual clock records in step with the frames.
class VirtualMicrophone : public MicrophoneSource {
  public:
    explicit VirtualMicrophone(std::string name = "virtual");

    // What it hears from now on; a recording in progress goes on with the new sound. Throws
    // std::runtime_error for a file it cannot read.
    void HearFile(const std::filesystem::path& wav);
    void Hear(std::vector<float> mono, int sampleRate);

    std::string Name() const override { return _name; }
    bool Open(int frequency) override;
    void Close() override { _open = false; }
    void Read(std::vector<float>& out) override;

    bool IsOpen() const { return _open; }

  private:
    void Convert();

    std::string _name;
    std::vector<float> _sound;  // at _soundRate
    int _soundRate = 8000;
    std::vector<float> _heard;    // _sound at the recording's frequency
    std::vector<float> _pending;  // heard before the sound changed, not read yet
    bool _open = false;
    int _frequency = 8000;
    double _openedAt = 0;   // engine time
    size_t _given = 0;      // samples handed out since Open
    size_t _soundFrom = 0;  // the sample count at which the current sound began
};

}  // namespace engine::audio
