/*
 * Records one channel of float samples through SDL's capture queue. List starts the audio system
 * just long enough to collect device names; Open starts it again and holds it until Close. Read
 * drains what has queued up since the last call, and _device is 0 whenever nothing is open.
 */
#include "engine/audio/SdlMicrophone.h"

#include <SDL.h>

#include "engine/audio/SdlAudio.h"
#include "engine/base/Log.h"

namespace engine::audio {

std::vector<std::unique_ptr<SdlMicrophone>> SdlMicrophone::List() {
    std::vector<std::unique_ptr<SdlMicrophone>> out;
    if (!SdlAudio::Start()) return out;
    // The 1 asks for capture devices, not playback ones.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        out.push_back(std::unique_ptr<SdlMicrophone>(new SdlMicrophone(name ? name : "")));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

SdlMicrophone::~SdlMicrophone() {
    Close();
}

bool SdlMicrophone::Open(int frequency) {
    Close();
    if (!SdlAudio::Start()) return false;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = nullptr;  // dequeued from the main thread
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the device's own format into this one.
    _device = SDL_OpenAudioDevice(_name.empty() ? nullptr : _name.c_str(), 1, &want, &have, 0);
    if (_device == 0) {
        Log::Warning(std::string("microphone: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlMicrophone::Close() {
    // Guards the pairing with Start: a second Close, or the destructor after one, must not quit
    // the subsystem again.
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMicrophone::Read(std::vector<float>& out) {
    if (_device == 0) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(_device);
    if (queued < sizeof(float)) return;
    _buffer.resize(queued / sizeof(float));
    const Uint32 got =
        SDL_DequeueAudio(_device, _buffer.data(), Uint32(_buffer.size() * sizeof(float)));
    // Appends only what was really dequeued, which can be less than the buffer was sized for;
    // `got` is in bytes.
    out.insert(out.end(), _buffer.begin(), _buffer.begin() + got / sizeof(float));
}

}  // namespace engine::audio
