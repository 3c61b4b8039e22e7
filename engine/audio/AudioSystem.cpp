/*
 * Mixes the playing sources into one block of floats and hands it to the output backend. Pump asks
 * the backend how many frames it wants, has Mix add every source into a zeroed block, limits the
 * sum and submits it. The sources' own cursors carry the position from one block to the next.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace engine::audio {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) {
    SetBackend(std::move(backend));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("audio system needs a backend");
    _backend = std::move(backend);
}

std::unique_ptr<AudioBackend> AudioSystem::OpenDevice() {
    std::string error;
    if (auto sdl = SdlAudioBackend::Open(error)) return sdl;
    Log::Warning("audio: " + error + "; playing silently");
    return std::make_unique<VirtualAudioBackend>();
}

void AudioSystem::Pump(double seconds) {
    const size_t frames = _backend->FramesWanted(seconds);
    if (frames == 0) return;
    const int channels = _backend->Channels();
    // Mix adds to what is there, so the reused block must start at zero each time.
    _block.assign(frames * size_t(channels), 0.0f);
    Mix(_block, frames, _backend->SampleRate(), channels, AudioMixer::Shared());
    // Limited only after all sources are summed: two at 0.7 add up to 1.4 and come out as 1.
    for (float& s : _block) s = std::clamp(s, -1.0f, 1.0f);
    _backend->Submit(_block.data(), frames);
}

void AudioSystem::Mix(std::vector<float>& out, size_t frames, int rate, int channels,
                      const AudioMixer& mixer) {
    for (AudioSource* source : AudioSource::All()) {
        if (!source->_playing || !source->_clip) continue;
        const AudioClip& clip = *source->_clip;
        const size_t clipFrames = clip.Frames();
        if (source->_cursor >= double(clipFrames)) continue;
        // A muted group still moves on, so unmuting picks the line up where it is.
        const float gain = mixer.Gain(source->_group);
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5.
        const double step = double(clip.SampleRate()) / rate;
        const bool downmix = channels == 1 && clip.Channels() == 2;
        if (gain <= 0) {
            source->_cursor += double(frames) * step;
            continue;
        }
        double cursor = source->_cursor;
        for (size_t f = 0; f < frames && cursor < double(clipFrames); ++f, cursor += step) {
            // Linear between neighbouring frames: plenty for a voice.
            const size_t i = size_t(cursor);
            // A cursor of 10.25 mixes three quarters of frame 10 with one quarter of frame 11.
            const float t = float(cursor - double(i));
            for (int c = 0; c < channels; ++c) {
                auto at = [&](size_t frame) {
                    if (downmix) return 0.5f * (clip.Sample(frame, 0) + clip.Sample(frame, 1));
                    // A mono clip feeds every output channel, and outputs beyond a stereo clip's
                    // second channel repeat that one.
                    return clip.Sample(frame, std::min(c, clip.Channels() - 1));
                };
                const float a = at(i);
                // The last frame has no neighbour; holding its value avoids blending towards the 0
                // that Sample returns past the end.
                const float b = i + 1 < clipFrames ? at(i + 1) : a;
                out[f * size_t(channels) + size_t(c)] += gain * (a + (b - a) * t);
            }
        }
        source->_cursor = cursor;
    }
}

}  // namespace engine::audio
