/*
 * Records from one microphone into a clip and packs samples as a WAV file in memory. Start
 * replaces the clip, the getters copy out what lies before the device's current position, and
 * SaveToBytes takes its rate and channel count from the clip if there is one. The position comes
 * from the device, so callers read the samples before they call Stop.
 */
#include "src/speech/AudioRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace KeltoProject::Commons {
namespace {

using engine::audio::Microphone;

void PutTag(Bytes& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void SetU32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// value x 32767 toward zero; what lies outside -1..1 (or is no number) cannot be a sample.
int16_t ToPcm(float value) {
    // clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value)) return 0;
    return int16_t(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

}  // namespace

AudioRecord::AudioRecord(std::optional<std::string> name) : deviceName(std::move(name)) {}

void AudioRecord::Start(int len, bool isLoop) {
    Microphone::End(Device());
    clip = Microphone::Start(Device(), isLoop, len, frequency);
}

std::shared_ptr<const engine::audio::RecordingClip> AudioRecord::Stop() {
    Microphone::End(Device());
    return clip;
}

std::vector<float> AudioRecord::GetNowData() const {
    const size_t position = clip ? Microphone::GetPosition(Device()) : 0;
    if (position == 0) return {};
    return clip->GetData(0, position);
}

std::vector<float> AudioRecord::GetPassData(float passTime) const {
    const size_t position = clip ? Microphone::GetPosition(Device()) : 0;
    const double wanted = double(passTime) * frequency;
    // A negative or NaN time fails the comparison and asks for nothing; 0.1 seconds asks for 800
    // samples.
    size_t n = wanted > 0 ? size_t(wanted) : 0;
    n = std::min(n, position);
    if (n == 0) return {};
    return clip->GetData(position - n, n);
}

Bytes AudioRecord::SaveToBytes(const std::vector<float>& sampleData) const {
    const uint32_t rate = clip ? uint32_t(clip->Frequency()) : uint32_t(frequency);
    const uint16_t channels = clip ? uint16_t(clip->Channels()) : uint16_t(1);
    const uint64_t dataSize = uint64_t(channels) * sampleData.size() * 2;
    // The RIFF size field holds everything after its own first 8 bytes, so 36 header bytes count
    // against the 32-bit limit as well. The sum is 64-bit and cannot wrap here.
    if (dataSize + HEADER_SIZE - 8 > std::numeric_limits<uint32_t>::max())
        throw std::length_error("recording too long for a WAV file");
    Bytes out;
    out.reserve(size_t(HEADER_SIZE + dataSize));
    PutTag(out, "RIFF");
    PutU32(out, 0);  // the total, once the buffer is done
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second: 8000 * 1 * 2 = 16000 for mono at 8000 Hz.
    PutU32(out, rate * channels * 2);
    PutU16(out, uint16_t(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, uint32_t(dataSize));
    for (float s : sampleData) {
        const auto v = uint16_t(ToPcm(s));
        PutU16(out, v);
    }
    // Offset 4 is the placeholder written after "RIFF". 800 mono samples make 1644 bytes, so 1636
    // goes here.
    SetU32(out, 4, uint32_t(out.size() - 8));
    return out;
}

}  // namespace KeltoProject::Commons
