#pragma once

#include <filesystem>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"

namespace engine::audio::test {

// Hands every voice clip the build spoke (one per line of the sentence table) to `check`, with
// its file; returns how many there were (none without espeak-ng).
inline size_t ForEachSpokenClip(
    const std::function<void(const std::filesystem::path&, const AudioClip&)>& check) {
    std::error_code ec;
    size_t clips = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(Resources::GeneratedRoot() / "voice", ec)) {
        if (entry.path().extension() != ".wav") continue;
        ++clips;
        check(entry.path(), *AudioClip::LoadWav(entry.path()));
    }
    return clips;
}

}  // namespace engine::audio::test
