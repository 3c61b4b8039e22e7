#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

namespace KeltoProject::Fuzz {

// A property every input must keep; breaking it is a finding, reported like a crash.
inline void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

// The engine log off, once: parsers log every bad input and a fuzzer feeds millions.
inline void QuietLog() {
    static const bool once = (engine::Log::SetEnabled(false), true);
    (void)once;
}

inline std::string_view TextOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace KeltoProject::Fuzz
