#pragma once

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
};

}  // namespace KeltoProject::DevServer
