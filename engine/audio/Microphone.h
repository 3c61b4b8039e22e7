#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MicrophoneSource.h"

namespace engine::audio {

// What a recording is written into: `Length()` samples of one channel at `Frequency()` Hz,
// filled from the start (and from the start again when a looping recording wraps).
class RecordingClip {
  public:
    RecordingClip(size_t samples, int frequency) : _samples(samples, 0.0f), _frequency(frequency) {}

    int Frequency() const { return _frequency; }
    int Channels() const { return 1; }
    size_t Length() const { return _samples.size(); }
    const std::vector<float>& Samples() const { return _samples; }
    // `count` samples from `offset` on, wrapping at the end as a looping recording does.
    std::vector<float> GetData(size_t offset, size_t count) const;

    void Set(size_t index, float value) { _samples.at(index) = value; }

  private:
    std::vector<float> _samples;
    int _frequency = 8000;
};

// The machine's microphones, as the phone engine lists them: devices by name, one recording per
// device into a clip. Main thread only; what a device heard is pulled in when the position is
// asked for, so nothing needs pumping. No device installed = no microphone on this machine.
class Microphone {
  public:
    // Adds a device (the shell adds the sound card's or the virtual one; tests their own).
    static void Install(std::unique_ptr<MicrophoneSource> source);
    // Removes every device, ending their recordings.
    static void Clear();
    static std::vector<std::string> Devices();
    // The installed device of that name (empty = the first), or nullptr.
    static MicrophoneSource* Find(const std::string& device);

    // Ends a recording in progress on the device, then records into a new clip of
    // `lengthSec` x `frequency` samples. nullptr when there is no such device or it will not open.
    static std::shared_ptr<RecordingClip> Start(const std::string& device, bool loop, int lengthSec,
                                                int frequency);
    static void End(const std::string& device);
    static bool IsRecording(const std::string& device);
    // Samples written into the clip so far, wrapped when looping; 0 when not recording. A
    // recording that filled its clip without looping stops hearing (IsRecording turns false)
    // and stays at the clip's end until it is ended.
    static size_t GetPosition(const std::string& device);
};

}  // namespace engine::audio
