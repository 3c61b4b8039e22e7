#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Microphone.h"
#include "src/core/Bytes.h"

namespace KeltoProject::Commons {

// One microphone's recordings at 8000 Hz: the samples so far or the latest ones, and the WAV
// bytes the voice service takes.
class AudioRecord {
  public:
    // Nothing is recorded yet; no name = the default microphone.
    explicit AudioRecord(std::optional<std::string> deviceName = std::nullopt);

    // Ends a recording in progress on the device and records `len` seconds anew.
    void Start(int len, bool isLoop);
    // Ends the recording; the clip it filled (none if nothing was recording).
    std::shared_ptr<const engine::audio::RecordingClip> Stop();

    std::vector<float> GetNowData() const;
    // The last passTime x 8000 samples, fewer when fewer were recorded.
    std::vector<float> GetPassData(float passTime) const;
    // 44-byte header and 16-bit samples, at the clip's rate and channel count. Throws
    // std::length_error when the samples do not fit a WAV file's 32-bit sizes.
    Commons::Bytes SaveToBytes(const std::vector<float>& sampleData) const;

    std::optional<std::string> deviceName;
    std::shared_ptr<engine::audio::RecordingClip> clip;
    static constexpr int frequency = 8000;
    static constexpr int HEADER_SIZE = 44;

  private:
    std::string Device() const { return deviceName.value_or(""); }
};

}  // namespace KeltoProject::Commons
