/*
 * Turns 16-bit PCM WAV bytes into interleaved samples and measures them once, window by window, so
 * that asking for loudness at a time is one array lookup. A file goes from LoadWav through
 * ParseWav, which checks the header before any sample is copied, to FromSamples and the
 * constructor, whose last step is Analyse. The measured values do not change after construction.
 * Bad files throw std::runtime_error with the given name in front; bad arguments to the
 * constructor throw std::invalid_argument.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/WavDecoder.h"
#include "engine/base/Files.h"

namespace engine::audio {

namespace {

// Window RMS is mapped from this range of dBFS onto 0..1: the stressed syllables of a voice line
// sit around -15 dBFS, the pauses between words and room noise well under -50.
constexpr double kQuietDb = -50.0;
constexpr double kLoudDb = -15.0;
constexpr double kSplitHz = 1500.0;  // low band below, high band above

// Put together byte by byte, so WAV's little-endian order holds on any host and p needs no
// alignment: 44 AC reads as 0xAC44 = 44100.
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Two one-pole low-passes and two one-pole high-passes at the same corner: a cheap split of a
// sound into what lies under the corner and what lies over it.
class BandSplit {
  public:
    BandSplit(double cornerHz, int sampleRate)
        : _keep(std::exp(-2.0 * std::numbers::pi * cornerHz / sampleRate)) {}
    void Step(double x) {
        _low1 += (1 - _keep) * (x - _low1);
        _low2 += (1 - _keep) * (_low1 - _low2);
        _high1 = _keep * (_high1 + x - _lastX);
        _high2 = _keep * (_high2 + _high1 - _lastHigh1);
        // Stored only now: both high stages above need the previous sample's values to see the
        // change.
        _lastX = x;
        _lastHigh1 = _high1;
    }
    double Low() const { return _low2; }
    double High() const { return _high2; }

  private:
    double _keep;
    double _low1 = 0, _low2 = 0, _high1 = 0, _high2 = 0, _lastX = 0, _lastHigh1 = 0;
};

[[noreturn]] void Fail(std::string_view name, const std::string& why) {
    throw std::runtime_error(std::string(name) + ": " + why);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t subTag = 0;  // WAVE_FORMAT_EXTENSIBLE's sub-format
};

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(file);
    } catch (const std::exception& e) {
        Fail(file.string(), std::string("cannot read: ") + e.what());
    }
    return ParseWav(bytes, file.string());
}

std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::string_view bytes,
                                                     std::string_view name) {
    // The RIFF size is not trusted: writers that stream (espeak-ng to a pipe) leave it huge.
    std::optional<Format> format;
    // Points into `bytes`; the samples are copied out before returning, so the clip does not need
    // the caller's buffer.
    const unsigned char* data = nullptr;
    uint64_t dataBytes = 0;
    const bool riff = WavDecoder::ForEachChunk(bytes, [&](std::string_view id, std::string_view b) {
        const auto* f = reinterpret_cast<const unsigned char*>(b.data());
        // The first chunk of each kind wins. The checks wait until the walk is over, so fmt and
        // data may come in either order.
        if (id == "fmt " && !format) {
            if (b.size() < 16) Fail(name, "fmt chunk is truncated");
            Format fmt{U16(f), U16(f + 2), U32(f + 4), U16(f + 14), 0};
            if (fmt.tag == 0xFFFE) {
                if (b.size() < 26 || U16(f + 16) < 10)
                    Fail(name, "extensible fmt chunk is truncated");
                fmt.subTag = U16(f + 24);
            }
            format = fmt;
        } else if (id == "data" && !data) {
            // A cut-off file keeps the frames it has.
            data = f;
            dataBytes = b.size();
        }
        return true;
    });
    if (!riff) Fail(name, "not a WAV file (no RIFF/WAVE header)");
    if (!format) Fail(name, "no fmt chunk");
    if (!data) Fail(name, "no data chunk");
    const bool pcm = format->tag == 1 || (format->tag == 0xFFFE && format->subTag == 1);
    if (!pcm) Fail(name, "format " + std::to_string(format->tag) + " is not PCM");
    if (format->bits != 16) {
        Fail(name, std::to_string(format->bits) + "-bit samples, only 16-bit PCM is read");
    }
    if (format->channels != 1 && format->channels != 2) {
        Fail(name, std::to_string(format->channels) + " channels, only mono or stereo is read");
    }
    if (format->rate < 1000 || format->rate > 384000) {
        Fail(name, "sample rate " + std::to_string(format->rate) + " Hz is out of range");
    }
    // Channels is 1 or 2 by now, so the divisor is not zero. Only whole frames count: 10 stereo
    // bytes give 10 / 4 = 2 frames, so 4 samples.
    const uint64_t frameBytes = 2u * format->channels;
    const size_t count = size_t(dataBytes / frameBytes) * format->channels;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = int16_t(U16(data + 2 * i));
    return FromSamples(std::move(samples), format->channels, int(format->rate));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels,
                                                        int sampleRate) {
    if (channels == 2) samples.resize(samples.size() - samples.size() % 2);
    return std::make_shared<const AudioClip>(std::move(samples), channels, sampleRate);
}

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("clip: 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("clip: sample rate must be positive");
    if (_samples.size() % size_t(channels) != 0) {
        throw std::invalid_argument("clip: samples are not whole frames");
    }
    Analyse();
}

void AudioClip::Analyse() {
    const size_t frames = Frames();
    const size_t channels = size_t(_channels);
    // 735 frames at 44100 Hz. A rate of 20 would round to 0 and the loop below would not advance,
    // hence the floor of 1.
    _window = std::max<size_t>(1, size_t(std::lround(_sampleRate * LoudnessWindow)));
    _loudness.reserve((frames + _window - 1) / _window);
    _highShare.reserve(_loudness.capacity());
    // Open vowels carry their energy below the split, "i"/"e" and hissed consonants much of
    // theirs above it.
    BandSplit split(kSplitHz, _sampleRate);
    // The filters run on from window to window; only the sums start afresh. The last window may be
    // short, which the division by end - start evens out.
    for (size_t start = 0; start < frames; start += _window) {
        const size_t end = std::min(frames, start + _window);
        double sum = 0, lowSum = 0, highSum = 0;
        for (size_t frame = start; frame < end; ++frame) {
            double mono = 0;
            for (size_t c = 0; c < channels; ++c) {
                const double s = _samples[frame * channels + c] / 32768.0;
                // Loudness sums each channel's own power, so opposite channels still count as
                // loud, though they cancel in the mono mix that the band split hears.
                sum += s * s;
                mono += s;
            }
            split.Step(mono / double(channels));
            lowSum += split.Low() * split.Low();
            highSum += split.High() * split.High();
        }
        const double rms = std::sqrt(sum / double((end - start) * channels));
        // Digital silence has no logarithm; -200 lies far under kQuietDb and clamps to 0.
        const double db = rms > 0 ? 20.0 * std::log10(rms) : -200.0;
        // A window at -32.5 dBFS gives 17.5 / 35 = 0.5.
        _loudness.push_back(float(std::clamp((db - kQuietDb) / (kLoudDb - kQuietDb), 0.0, 1.0)));
        const double total = lowSum + highSum;
        _highShare.push_back(total > 0 ? float(highSum / total) : 0.0f);
    }
}

double AudioClip::Length() const {
    return double(Frames()) / _sampleRate;
}

// Divides by the window in whole frames that Analyse stepped by, not by 1/60 s, so the two stay
// aligned: 0.5 s at 44100 Hz is 22050 / 735 = window 30. The end is tested as a double, before the
// cast, because a huge time would not fit size_t.
float AudioClip::WindowAt(const std::vector<float>& values, double seconds) const {
    if (!(seconds >= 0)) return 0.0f;  // negative or NaN
    const double index = std::floor(seconds * _sampleRate / double(_window));
    if (index >= double(values.size())) return 0.0f;
    return values[size_t(index)];
}

float AudioClip::LoudnessAt(double seconds) const {
    return WindowAt(_loudness, seconds);
}

float AudioClip::HighShareAt(double seconds) const {
    return WindowAt(_highShare, seconds);
}

float AudioClip::Sample(size_t frame, int channel) const {
    if (frame >= Frames()) return 0.0f;
    // A channel the clip lacks reads the nearest one, so a mono clip answers for the right side
    // too.
    return _samples[frame * size_t(_channels) + size_t(std::clamp(channel, 0, _channels - 1))] /
           32768.0f;
}

}  // namespace engine::audio
