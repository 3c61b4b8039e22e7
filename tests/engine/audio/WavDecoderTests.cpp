/*
 * Feeds WAV files built in memory to the decoder and checks the samples, channel count and errors
 * that come back, then checks the step that mixes a decoded sound to one channel and changes its
 * rate. Ordinary 16-bit files come from WavBytes; RawWav wraps ready-made sample bytes for other
 * depths and for floats. Resampled sound is judged by length, pitch and peak, because its exact
 * samples depend on the filter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/audio/WavDecoder.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine::audio {
namespace {

using test::WavBytes;

// A WAV file whose data chunk holds `data` as it is, for sample formats WavBytes does not write.
std::string RawWav(int tag, int channels, int rate, int bits, const std::string& data) {
    // Chunk pads odd bodies, so the three-byte 8-bit case gets a pad byte after its data. The size
    // field still says 3, and the decoder must not return a fourth sample.
    std::string fmt;
    WavBytes::U16(fmt, uint32_t(tag));
    WavBytes::U16(fmt, uint32_t(channels));
    WavBytes::U32(fmt, uint32_t(rate));
    WavBytes::U32(fmt, uint32_t(rate * channels * bits / 8));
    WavBytes::U16(fmt, uint32_t(channels * bits / 8));
    WavBytes::U16(fmt, uint32_t(bits));
    const std::string body = "WAVE" + WavBytes::Chunk("fmt ", fmt) + WavBytes::Chunk("data", data);
    std::string out = "RIFF";
    WavBytes::U32(out, uint32_t(body.size()));
    return out + body;
}

std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        // memcpy takes the float's bits unchanged, and U32 writes them low byte first, as WAV
        // needs, whatever the host's byte order.
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        WavBytes::U32(out, u);
    }
    return out;
}

TEST(WavDecoder, ReadsEverySampleFormatToTheSameScale) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<float> expected;
    };
    // Integer samples are divided by half their range: 8-bit 0xff is (255 - 128) / 128 = 127/128,
    // and 16-bit 0x4000 is 16384 / 32768 = 0.5. The strings carry explicit lengths because they
    // contain zero bytes, which would otherwise end them early.
    const Case cases[] = {
        {"8-bit is unsigned",
         RawWav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)),
         {0.0f, 127.0f / 128, -1.0f}},
        {"16-bit", RawWav(1, 1, 8000, 16, std::string("\x00\x40\x00\x80", 4)), {0.5f, -1.0f}},
        {"24-bit",
         RawWav(1, 1, 8000, 24, std::string("\x00\x00\x40\x00\x00\xc0", 6)),
         {0.5f, -0.5f}},
        {"32-bit", RawWav(1, 1, 8000, 32, std::string("\x00\x00\x00\x40", 4)), {0.5f}},
        {"float, clamped", RawWav(3, 1, 8000, 32, Floats({0.25f, -2.0f})), {0.25f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PcmSound s = WavDecoder::Decode(c.bytes, "t.wav");
        // This has to be an ASSERT, as the loop below indexes the decoded samples by the expected
        // count.
        ASSERT_EQ(s.samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(s.samples[i], c.expected[i], 1e-4);
    }
}

TEST(WavDecoder, ExtensibleHeadersAndStreamedSizesAreRead) {
    WavBytes wav;
    wav.extensible = true;
    wav.channels = 2;
    wav.samples = {16384, -16384, 0, 0};
    wav.declaredDataBytes = 0x7FFFFFFF;  // a recorder that never went back to fill it in
    const PcmSound s = WavDecoder::Decode(wav.Bytes(), "t.wav");
    EXPECT_EQ(s.channels, 2);
    // The data really present decides the count: four 16-bit samples are 8 bytes, and at 4 bytes
    // per stereo frame that makes 2 frames.
    EXPECT_EQ(s.Frames(), 2u);
}

TEST(WavDecoder, RefusesWhatIsNoSound) {
    WavBytes adpcm;
    adpcm.formatTag = 2;
    adpcm.samples = {1, 2};
    // Three separate reasons to refuse: a RIFF form other than WAVE, a format tag that is not
    // plain PCM, and a PCM depth of 12 bits.
    for (const std::string& bytes :
         {std::string("RIFF\0\0\0\0WAVX", 12), adpcm.Bytes(), RawWav(1, 1, 8000, 12, "ab")}) {
        EXPECT_THROW(WavDecoder::Decode(bytes, "bad.wav"), std::runtime_error);
    }
}

// The strongest frequency below 1 kHz, by correlating with sines a hertz apart.
double Pitch(const std::vector<float>& s, int rate) {
    // Tries 100, 105 and so on up to 995 Hz. Summing the squares of the cosine and sine parts
    // makes the result independent of phase, and starting at -1 lets the first candidate win even
    // for silence, which gives 100.
    double best = 0, bestPower = -1;
    for (int hz = 100; hz < 1000; hz += 5) {
        double re = 0, im = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            re += s[i] * std::cos(2 * M_PI * hz * double(i) / rate);
            im += s[i] * std::sin(2 * M_PI * hz * double(i) / rate);
        }
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = hz;
    }
    return best;
}

TEST(WavDecoder, CommonRatesAndStereoBecomeOneChannelAt8k) {
    for (int rate : {8000, 11025, 16000, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        WavBytes wav;
        wav.rate = rate;
        wav.channels = 2;
        wav.samples = test::Sine(0.5, rate, 2, 0.5, 440);
        const auto mono = WavDecoder::MonoAt(WavDecoder::Decode(wav.Bytes(), "t.wav"), 8000);
        // 11025 Hz has no whole number of frames in 0.5 s: 5513 frames become about 4000.4
        // samples, hence the tolerance of 1.
        EXPECT_NEAR(double(mono.size()), 4000, 1);
        EXPECT_NEAR(Pitch(mono, 8000), 440, 5);
        float peak = 0;
        for (float v : mono) peak = std::max(peak, std::fabs(v));
        // The box filter takes a little off the top at 48 kHz, not half of it.
        EXPECT_GT(peak, 0.45f);
        // Both channels carry the same sine, so averaging them keeps the peak at 0.5, while adding
        // them would bring it near 1.
        EXPECT_LE(peak, 0.51f);
    }
}

TEST(WavDecoder, UpsamplingStepsBetweenSamples) {
    // Two frames at 4000 Hz last as long as four at 8000 Hz. Output 1 falls at source position
    // 0.5, halfway between 0 and 1.
    const auto out = WavDecoder::MonoAt(PcmSound{4000, 1, {0.0f, 1.0f}}, 8000);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

}  // namespace
}  // namespace engine::audio
