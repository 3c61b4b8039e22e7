#pragma once

#include <string>
#include <vector>

namespace engine::audio {

// One device that hears: the sound card's capture side or a virtual one. The microphone hub
// opens it for a recording and pulls what it heard whenever someone asks for the position.
class MicrophoneSource {
  public:
    virtual ~MicrophoneSource() = default;
    virtual std::string Name() const = 0;
    // Starts hearing, one channel at `frequency` Hz; false when the device will not open.
    virtual bool Open(int frequency) = 0;
    virtual void Close() = 0;
    // Appends what was heard since Open or the last Read, -1..1.
    virtual void Read(std::vector<float>& out) = 0;
};

}  // namespace engine::audio
