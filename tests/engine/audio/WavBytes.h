#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// WAV files made in memory for the audio tests: a plain 16-bit PCM file by default, with
// knobs to break it in the ways files out there are broken.
namespace engine::audio::test {

struct WavBytes {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    int formatTag = 1;
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with `formatTag` as its sub-format
    std::vector<int16_t> samples;
    std::string chunksBeforeFmt;  // raw chunks, e.g. Chunk("LIST", "abc")
    std::string chunksBeforeData;
    int64_t declaredDataBytes = -1;    // -1: the real size
    size_t cutTo = std::string::npos;  // the file ends here

    static void U16(std::string& out, uint32_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char((v >> 8) & 0xFF));
    }
    static void U32(std::string& out, uint32_t v) {
        U16(out, v & 0xFFFF);
        U16(out, v >> 16);
    }
    // A chunk with its pad byte when the body is odd.
    static std::string Chunk(const std::string& id, const std::string& body) {
        std::string out = id;
        U32(out, uint32_t(body.size()));
        out += body;
        if (body.size() % 2) out.push_back('\0');
        return out;
    }

    std::string Bytes() const {
        std::string fmt;
        U16(fmt, extensible ? 0xFFFE : uint32_t(formatTag));
        U16(fmt, uint32_t(channels));
        U32(fmt, uint32_t(rate));
        U32(fmt, uint32_t(int64_t(rate) * channels * bits / 8));
        U16(fmt, uint32_t(channels * bits / 8));
        U16(fmt, uint32_t(bits));
        if (extensible) {
            U16(fmt, 22);
            U16(fmt, uint32_t(bits));
            U32(fmt, channels == 2 ? 3 : 4);
            U16(fmt, uint32_t(formatTag));  // the GUID's first two bytes carry the format
            fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
        std::string data;
        for (int16_t s : samples) U16(data, uint16_t(s));
        std::string dataChunk = "data";
        U32(dataChunk, declaredDataBytes < 0 ? uint32_t(data.size()) : uint32_t(declaredDataBytes));
        dataChunk += data;
        std::string body =
            "WAVE" + chunksBeforeFmt + Chunk("fmt ", fmt) + chunksBeforeData + dataChunk;
        std::string out = "RIFF";
        U32(out, uint32_t(body.size()));
        out += body;
        if (cutTo < out.size()) out.resize(cutTo);
        return out;
    }
};

// `seconds` of a sine at `amplitude` (0..1), the same on every channel.
inline std::vector<int16_t> Sine(double seconds, int rate, int channels, double amplitude,
                                 double hz = 440) {
    std::vector<int16_t> out;
    const auto frames = size_t(std::lround(seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * hz * double(i) / rate);
        for (int c = 0; c < channels; ++c) out.push_back(int16_t(std::lround(v * 32767)));
    }
    return out;
}

inline std::vector<int16_t> Silence(double seconds, int rate, int channels) {
    return std::vector<int16_t>(size_t(std::lround(seconds * rate)) * size_t(channels), 0);
}

inline std::vector<int16_t> Join(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace engine::audio::test
