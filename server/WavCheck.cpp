#include "server/WavCheck.h"

#include <cstdint>

namespace KeltoProject::DevServer {
namespace {

uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

}  // namespace

std::optional<std::string> WavCheck::Problem(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return "not a WAV file";
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body)
            return "chunk \"" + std::string(id) + "\" runs past the end";
        if (id == "fmt ") {
            if (size < 16) return "format chunk too short";
            if (U16(bytes, body) != 1) return "not PCM";
            if (U16(bytes, body + 2) != 1) return "not mono";
            if (U32(bytes, body + 4) != SampleRate) return "not 8000 Hz";
            if (U16(bytes, body + 14) != 16) return "not 16-bit";
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return "data before the format chunk";
            if (size > uint64_t(SampleRate) * 2 * MaxSeconds) return "longer than 15 s";
            if (size % 2 != 0) return "half a sample";
            return std::nullopt;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return haveFormat ? "no data chunk" : "no format chunk";
}

std::optional<WavCheck::Format> WavCheck::Read(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    Format f;
    f.riffSize = U32(bytes, 4);
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && !haveFormat && size >= 16 && body + 16 <= bytes.size()) {
            f.tag = U16(bytes, body);
            f.channels = U16(bytes, body + 2);
            f.sampleRate = U32(bytes, body + 4);
            f.bitsPerSample = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            f.dataBytes = size;
            break;
        }
        if (size > bytes.size() - body) break;
        at = body + size + (size & 1);
    }
    return f;
}

}  // namespace KeltoProject::DevServer
