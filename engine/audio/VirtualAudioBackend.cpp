#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::audio {

VirtualAudioBackend::VirtualAudioBackend(int sampleRate, int channels)
    : _rate(sampleRate), _channels(channels) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        throw std::invalid_argument("virtual audio: bad rate or channel count");
    }
}

size_t VirtualAudioBackend::FramesWanted(double seconds) {
    if (!(seconds > 0)) return 0;
    // Time summed and converted once, so 60 frames of 1/60 s ask for exactly a second of sound
    // (the nanosecond of slack absorbs the sum's rounding).
    _elapsed += seconds;
    const auto due = int64_t(std::floor(_elapsed * _rate + 1e-6));
    const int64_t wanted = std::max<int64_t>(0, due - _requested);
    _requested += wanted;
    return size_t(wanted);
}

void VirtualAudioBackend::Submit(const float* samples, size_t frames) {
    float peak = 0;
    for (size_t f = 0; f < frames; ++f) {
        bool audible = false;
        for (int c = 0; c < _channels; ++c) {
            const float v = std::fabs(samples[f * size_t(_channels) + size_t(c)]);
            peak = std::max(peak, v);
            audible = audible || v > 0;
        }
        if (audible) ++_audibleFrames;
    }
    _mixedFrames += int64_t(frames);
    _lastPeak = peak;
}

}  // namespace engine::audio
