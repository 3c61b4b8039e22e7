#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine::audio {
namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The handler is set in the same libasound that SDL loads (one copy per process), which stays
// loaded from here on so that the handler outlives SDL's own handle. No ALSA: nothing to quiet.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using SetHandler = int (*)(AlsaErrorHandler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&IgnoreAlsaError);
        return true;
    }();
    (void)done;
}

}  // namespace

bool SdlAudio::Start() {
    QuietAlsa();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace engine::audio
