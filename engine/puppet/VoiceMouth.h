#pragma once

namespace engine::puppet {

// The voice at one frame: whether a line plays, its loudness (0..1) and the share of it in the
// high band (0..1, high for "i"/"e" and hissing, low for "a"/"o").
struct VoiceSound {
    bool playing = false;
    float level = 0;
    float highShare = 0;
};

// Turns the voice, frame by frame, into a mouth shape (the rig's MouthShape values). While a line
// plays the mouth shuts in its pauses and opens by loudness and band on its syllables; no open
// shape holds longer than a syllable, so a long vowel still moves. With no line playing it is
// kQuiet: the animation's own mouth shows.
class VoiceMouth {
  public:
    static constexpr int kQuiet = -1;
    static constexpr int kClosed = 0;
    static constexpr int kShapeA = 1;
    static constexpr int kShapeO = 2;
    static constexpr int kHalfOpen = 4;
    static constexpr int kShapeIE = 5;
    // The longest an open shape shows while she speaks.
    static constexpr float kLongestHold = 0.15f;

    void Update(const VoiceSound& sound, float deltaSeconds);
    int Shape() const { return _shape; }

  private:
    int Wanted(const VoiceSound& sound, float deltaSeconds) const;
    void Show(int shape);

    int _shape = kQuiet;
    float _held = 0;  // seconds the current shape has shown
};

}  // namespace engine::puppet
