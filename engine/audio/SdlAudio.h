#pragma once

namespace engine::audio {

// SDL's audio system, started with ALSA's own error printing turned off. SDL opens ALSA itself
// (by dlopen), and ALSA writes every failed lookup to stderr: without a sound card that is a
// screenful. What went wrong still comes back as SDL's error, for one line in the engine log.
class SdlAudio {
  public:
    // SDL_InitSubSystem(SDL_INIT_AUDIO), quietly; false when it fails. Each success is ended by
    // SDL_QuitSubSystem(SDL_INIT_AUDIO), as with SDL's own call.
    static bool Start();
};

}  // namespace engine::audio
