/*
 * Turns the bytes of a WAV file into floats and brings them to one channel at a wanted rate. Load
 * reads the file and passes it to Decode, which walks the chunks with ForEachChunk, takes the
 * layout from the format chunk and converts the first data chunk sample by sample. MonoAt works on
 * the decoded result and needs no file. Bad input ends in an exception that carries the sound's
 * name.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/base/Files.h"

namespace engine::audio {
namespace {

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

[[noreturn]] void Fail(std::string_view name, const std::string& what) {
    throw std::runtime_error(std::string(name) + ": " + what);
}

// Relies on Decode having checked the format and width: a float that is not 32 bits wide is read
// as 64, and a PCM width not listed as 32. The caller also makes sure that the whole sample lies
// inside `b`.
float SampleAt(std::string_view b, size_t at, uint16_t format, int bits) {
    if (format == kFloat) {
        if (bits == 32) {
            float f = 0;
            const uint32_t u = U32(b, at);
            std::memcpy(&f, &u, sizeof f);
            // NaN would pass through the clamp unchanged, so it is replaced by silence, as are the
            // infinities.
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
        const uint64_t u = uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32;
        double d = 0;
        std::memcpy(&d, &u, sizeof d);
        return std::isfinite(d) ? float(std::clamp(d, -1.0, 1.0)) : 0.0f;
    }
    switch (bits) {
        case 8:
            return (float(uint8_t(b[at])) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(int16_t(U16(b, at))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes 0xFFFFFF00 and then -1.
            const int32_t v =
                int32_t(uint32_t(uint8_t(b[at])) << 8 | uint32_t(uint8_t(b[at + 1])) << 16 |
                        uint32_t(uint8_t(b[at + 2])) << 24) >>
                8;
            return float(v) / 8388608.0f;
        }
        default:
            return float(double(int32_t(U32(b, at))) / 2147483648.0);
    }
}

}  // namespace

bool WavDecoder::ForEachChunk(
    std::string_view b,
    const std::function<bool(std::string_view id, std::string_view body)>& visit) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const size_t body = at + 8;
        // The clipped size also keeps the next position near the end of the bytes, so a wrong size
        // ends the walk instead of reading outside.
        const size_t size = std::min<size_t>(U32(b, at + 4), b.size() - body);
        if (!visit(b.substr(at, 4), b.substr(body, size))) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return true;
}

PcmSound WavDecoder::Decode(std::string_view bytes, std::string_view name) {
    PcmSound sound;
    uint16_t format = 0;
    int bits = 0;
    bool decoded = false;
    // The visitor keeps the layout in the captured variables between chunks, so the format chunk
    // has to come before the data; `bits` at 0 means none was seen yet.
    const bool riff = ForEachChunk(bytes, [&](std::string_view id, std::string_view b) {
        const size_t size = b.size();
        if (id == "fmt ") {
            if (size < 16) Fail(name, "format chunk too short");
            format = U16(b, 0);
            sound.channels = U16(b, 2);
            sound.sampleRate = int(U32(b, 4));
            bits = U16(b, 14);
            if (format == kExtensible) {
                if (size < 26) Fail(name, "extensible format chunk too short");
                format = U16(b, 24);  // the sub-format GUID starts with the plain tag
            }
            if (format != kPcm && format != kFloat) Fail(name, "neither PCM nor float samples");
            const bool bitsOk = format == kPcm
                                    ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                    : (bits == 32 || bits == 64);
            if (!bitsOk) Fail(name, std::to_string(bits) + "-bit samples are not supported");
            if (sound.channels < 1) Fail(name, "no channels");
            if (sound.sampleRate < 1) Fail(name, "no sample rate");
        } else if (id == "data") {
            if (bits == 0) Fail(name, "data before the format chunk");
            const size_t step = size_t(bits / 8);
            const size_t frame = step * size_t(sound.channels);
            // A cut-off last frame is dropped: 10 bytes of 16-bit stereo hold two whole frames of
            // 4 bytes, which gives 4 samples.
            const size_t count = size / frame * size_t(sound.channels);
            sound.samples.resize(count);
            for (size_t i = 0; i < count; ++i)
                sound.samples[i] = SampleAt(b, i * step, format, bits);
            decoded = true;
            return false;
        }
        return true;
    });
    if (!riff) Fail(name, "not a RIFF/WAVE file");
    if (!decoded) Fail(name, bits == 0 ? "no format chunk" : "no data chunk");
    return sound;
}

PcmSound WavDecoder::Load(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(file);
    } catch (const std::exception& e) {
        // Whatever the read threw leaves here as a std::runtime_error with the file's name in
        // front.
        Fail(file.string(), e.what());
    }
    return Decode(bytes, file.string());
}

// Mixing down comes first, so the resampling below handles a single channel. A sound without
// channels has no frames and returns empty before its rate is used as a divisor.
std::vector<float> WavDecoder::MonoAt(const PcmSound& sound, int rate) {
    if (rate < 1) throw std::invalid_argument("resample: rate below 1");
    const size_t frames = sound.Frames();
    std::vector<float> mono(frames);
    const size_t ch = size_t(sound.channels);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (size_t c = 0; c < ch; ++c) sum += sound.samples[f * ch + c];
        mono[f] = sum / float(ch);
    }
    if (sound.sampleRate == rate || frames == 0) return mono;

    const double ratio = double(sound.sampleRate) / rate;  // source frames per output sample
    const size_t outCount = size_t(double(frames) / ratio);
    std::vector<float> out(outCount);
    if (ratio > 1) {
        // Each output sample is the mean of the source span it stands for.
        for (size_t i = 0; i < outCount; ++i) {
            const size_t from = size_t(double(i) * ratio);
            // From 44100 to 16000 Hz the ratio is 2.75625: output 0 averages source frames 0 and
            // 1, output 1 frames 2 to 4. Taking at least one frame keeps the divisor above zero,
            // and the cap at `frames` stops the last span at the end.
            const size_t to = std::min(frames, std::max(from + 1, size_t(double(i + 1) * ratio)));
            double sum = 0;
            for (size_t k = from; k < to; ++k) sum += mono[k];
            out[i] = float(sum / double(to - from));
        }
    } else {
        for (size_t i = 0; i < outCount; ++i) {
            const double pos = double(i) * ratio;
            const size_t k = size_t(pos);
            const double t = pos - double(k);
            // From 8000 to 16000 Hz output 3 sits at 1.5, halfway between source frames 1 and 2.
            // Past the last frame there is no neighbour, so that frame is held.
            const float next = k + 1 < frames ? mono[k + 1] : mono[k];
            out[i] = float(mono[k] * (1 - t) + next * t);
        }
    }
    return out;
}

}  // namespace engine::audio
