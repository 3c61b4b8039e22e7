#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace KeltoProject::Fuzz {

// The loaders take a path: the input goes to one file of this process's own temporary folder,
// rewritten for every input.
inline const std::filesystem::path& TempInput(const uint8_t* data, size_t size,
                                              const char* fileName) {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("kelto-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static std::filesystem::path file;
    file = dir / fileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace KeltoProject::Fuzz
