#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::audio {

// A sound held in memory: 16-bit PCM from a WAV file, mono or stereo, at its own rate. Its
// loudness and the high band's share of it are worked out once, per 1/60 s window, for lip
// sync.
class AudioClip {
  public:
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file);
    // The same from bytes already read; `name` only goes into error messages.
    static std::shared_ptr<const AudioClip> ParseWav(std::string_view bytes, std::string_view name);
    // Interleaved samples (channels 1 or 2); a trailing partial frame is dropped.
    static std::shared_ptr<const AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                        int sampleRate);

    double Length() const;  // seconds
    // 0..1: about 1 on the loud syllables of speech, about 0 for silence.
    float LoudnessAt(double seconds) const;
    // 0..1: the share of the sound's energy above about 1.5 kHz at that time ("i" and "e" high,
    // "a" and "o" low); 0 outside the clip and in digital silence.
    float HighShareAt(double seconds) const;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    size_t Frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    // -1..1; a frame past the end reads 0.
    float Sample(size_t frame, int channel) const;

    static constexpr double LoudnessWindow = 1.0 / 60.0;

    // Throws std::invalid_argument for a channel count other than 1 or 2, a rate below 1 or
    // samples that are not whole frames.
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);

  private:
    void Analyse();
    float WindowAt(const std::vector<float>& values, double seconds) const;

    std::vector<int16_t> _samples;
    int _channels = 1;
    int _sampleRate = 44100;
    size_t _window = 1;  // frames per loudness value
    std::vector<float> _loudness;
    std::vector<float> _highShare;
};

}  // namespace engine::audio
