/*
 * Walks the chunks of a RIFF/WAVE file held in memory, once to judge it and once to describe it.
 * Both walks start after the 12-byte header and step from chunk to chunk until the data chunk or
 * the end. The judging walk stops at the first fault, while the describing one records what it
 * can, even from a file cut short.
 */
#include "server/WavCheck.h"

#include <cstdint>

namespace KeltoProject::DevServer {
namespace {

// Reads little-endian; the caller makes sure that four bytes are left at `at`. Going through
// uint8_t keeps bytes above 127 from being sign-extended.
uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

bool IsRiffWave(std::string_view b) {
    return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WAVE";
}

// A chunk's header: its id, the size it claims (which may run past the end) and its body's start.
struct Chunk {
    std::string_view id;
    uint64_t size = 0;
    size_t body = 0;

    // The body never starts past the end, because ChunkAt has checked the header's eight bytes, so
    // the subtraction cannot wrap.
    bool Fits(std::string_view b) const { return size <= b.size() - body; }
    // A body at 20 with 5 bytes is followed by a header at 26, not 25.
    size_t Next() const { return body + size + (size & 1); }  // chunks are padded to even sizes
};

// The chunk at `at`, when a header's eight bytes are left (the first one is at 12).
std::optional<Chunk> ChunkAt(std::string_view b, size_t at) {
    if (at + 8 > b.size()) return std::nullopt;
    return Chunk{b.substr(at, 4), U32(b, at + 4), at + 8};
}

}  // namespace

std::optional<std::string> WavCheck::Problem(std::string_view bytes) {
    if (!IsRiffWave(bytes)) return "not a WAV file";
    bool haveFormat = false;
    for (auto c = ChunkAt(bytes, 12); c; c = ChunkAt(bytes, c->Next())) {
        if (!c->Fits(bytes)) return "chunk \"" + std::string(c->id) + "\" runs past the end";
        if (c->id == "fmt ") {
            // The fields read below reach up to byte 16 of the body, so a shorter chunk must be
            // turned away first.
            if (c->size < 16) return "format chunk too short";
            if (U16(bytes, c->body) != 1) return "not PCM";
            if (U16(bytes, c->body + 2) != 1) return "not mono";
            if (U32(bytes, c->body + 4) != SampleRate) return "not 8000 Hz";
            if (U16(bytes, c->body + 14) != 16) return "not 16-bit";
            haveFormat = true;
        } else if (c->id == "data") {
            if (!haveFormat) return "data before the format chunk";
            // At two bytes a sample the limit is 8000 * 2 * 15 = 240000 bytes.
            if (c->size > uint64_t(SampleRate) * 2 * MaxSeconds) return "longer than 15 s";
            if (c->size % 2 != 0) return "half a sample";
            return std::nullopt;
        }
    }
    return haveFormat ? "no data chunk" : "no format chunk";
}

std::optional<WavCheck::Format> WavCheck::Read(std::string_view bytes) {
    if (!IsRiffWave(bytes)) return std::nullopt;
    Format f;
    f.riffSize = U32(bytes, 4);
    bool haveFormat = false;
    for (auto c = ChunkAt(bytes, 12); c; c = ChunkAt(bytes, c->Next())) {
        // Tests only the 16 bytes it reads, so a format chunk whose claimed size runs past the end
        // can still be recorded.
        if (c->id == "fmt " && !haveFormat && c->size >= 16 && c->body + 16 <= bytes.size()) {
            f.tag = U16(bytes, c->body);
            f.channels = U16(bytes, c->body + 2);
            f.sampleRate = U32(bytes, c->body + 4);
            f.bitsPerSample = U16(bytes, c->body + 14);
            haveFormat = true;
        } else if (c->id == "data") {
            f.dataBytes = c->size;  // the size it claims, even one past the end
            break;
        }
        // Checked after recording, so a cut-off data chunk still reports its claimed size; beyond
        // such a chunk there is no next header to find.
        if (!c->Fits(bytes)) break;
    }
    return f;
}

}  // namespace KeltoProject::DevServer
