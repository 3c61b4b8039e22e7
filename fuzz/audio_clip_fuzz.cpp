// A WAV file as the audio engine reads it (voice clips, the microphone's test input): any bytes
// get a clip or a runtime_error that says why; a clip never holds more samples than the input
// had, and its loudness stays in 0..1.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using KeltoProject::Fuzz::Expect;
    std::shared_ptr<const engine::audio::AudioClip> clip;
    try {
        clip = engine::audio::AudioClip::ParseWav(KeltoProject::Fuzz::TextOf(data, size), "input");
    } catch (const std::runtime_error& e) {
        Expect(std::string(e.what()).size() > std::string("input: ").size(), "a refusal says why");
        return 0;
    }
    Expect(clip != nullptr, "an accepted file gives a clip");
    Expect(clip->Channels() == 1 || clip->Channels() == 2, "mono or stereo");
    Expect(clip->Frames() * size_t(clip->Channels()) * 2 <= size, "no samples out of thin air");
    Expect(std::isfinite(clip->Length()) && clip->Length() >= 0, "a length in seconds");
    for (double t = 0; t <= clip->Length() + 0.1; t += clip->Length() / 7 + 0.01) {
        const float level = clip->LoudnessAt(t);
        Expect(level >= 0.0f && level <= 1.0f, "loudness in 0..1");
    }
    return 0;
}
