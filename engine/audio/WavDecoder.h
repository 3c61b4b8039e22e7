#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::audio {

// A sound read from a WAV file, whatever it was stored as: interleaved floats in -1..1.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Reads the WAV files people have lying around (8, 16, 24 or 32-bit PCM, 32 or 64-bit float,
// plain or extensible headers, any rate and channel count) and brings them to one channel at
// the rate a recording wants.
class WavDecoder {
  public:
    // Throws std::runtime_error naming `name` and what is wrong with the bytes.
    static PcmSound Decode(std::string_view bytes, std::string_view name);
    static PcmSound Load(const std::filesystem::path& file);

    // Walks the chunks of a RIFF/WAVE file in order, each body cut to what the file holds
    // (recorders that stream often leave a size at 0 or too big); `visit` returns false to stop.
    // False when the bytes are no RIFF/WAVE file.
    static bool ForEachChunk(
        std::string_view bytes,
        const std::function<bool(std::string_view id, std::string_view body)>& visit);

    // The channels averaged into one, then resampled to `rate` (a box filter on the way down so
    // a 48 kHz file does not alias into the speech band, linear steps on the way up).
    static std::vector<float> MonoAt(const PcmSound& sound, int rate);
};

}  // namespace engine::audio
