#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoProject::DevServer {

// What the voice service accepts: a RIFF/WAVE file of 16-bit PCM, mono, 8000 Hz, at most 15 s.
class WavCheck {
  public:
    static constexpr int SampleRate = 8000;
    static constexpr int MaxSeconds = 15;

    // Nothing when the bytes are acceptable, else what is wrong with them.
    static std::optional<std::string> Problem(std::string_view bytes);

    // What a RIFF/WAVE file says of itself (the first format and data chunks), for the record of
    // voice requests; nothing when it is no such file.
    struct Format {
        uint16_t tag = 0;  // 1 = PCM
        uint16_t channels = 0;
        uint32_t sampleRate = 0;
        uint16_t bitsPerSample = 0;
        uint32_t riffSize = 0;
        uint64_t dataBytes = 0;  // 0 without a data chunk
    };
    static std::optional<Format> Read(std::string_view bytes);
};

}  // namespace KeltoProject::DevServer
