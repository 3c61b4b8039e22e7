/*
 * Plays mixed sound by queueing 16-bit samples on an SDL device. Open starts the audio system and
 * the device, and the destructor ends both. Each frame FramesWanted measures how far the queue is
 * short of its lead, and Submit converts that many frames and queues them.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/audio/SdlAudio.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (!SdlAudio::Start()) {
        error = std::string("cannot start the audio system: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // Only the rate may differ from the request, so the caller gets have.freq, while samples stay
    // 16-bit.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; nothing would be heard without this.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device, have.freq, have.channels));
}

SdlAudioBackend::SdlAudioBackend(SDL_AudioDeviceID device, int rate, int channels)
    : _device(device), _rate(rate), _channels(channels) {}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::Name() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("sdl:") + (driver ? driver : "?");
}

size_t SdlAudioBackend::FramesWanted(double /*seconds*/) {
    // The device's own pace decides, not engine time.
    const size_t queued = SDL_GetQueuedAudioSize(_device) / (sizeof(int16_t) * size_t(_channels));
    // At 48000 Hz the lead is 3840 frames; with 3000 still queued, 840 are wanted.
    const size_t lead = size_t(kLeadSeconds * _rate);
    return queued >= lead ? 0 : lead - queued;
}

void SdlAudioBackend::Submit(const float* samples, size_t frames) {
    const size_t count = frames * size_t(_channels);
    _buffer.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Several loud sources can add up past 1; clamping flattens the peak where the cast alone
        // could wrap it round.
        _buffer[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    if (count > 0) {
        SDL_QueueAudio(_device, _buffer.data(), Uint32(count * sizeof(int16_t)));
    }
}

}  // namespace engine::audio
