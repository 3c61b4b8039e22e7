#pragma once

namespace engine::puppet {

// Turns the voice's loudness, frame by frame, into a mouth shape: open "a" for loud frames,
// "o" for medium ones, nothing (the animation's own mouth) when quiet. Thresholds have a little
// hysteresis and a shape is held a few frames, so the mouth does not flicker.
class VoiceMouth {
  public:
    static constexpr int kQuiet = -1;
    static constexpr int kShapeA = 1;
    static constexpr int kShapeO = 2;

    void Update(float level, float deltaSeconds);
    // kQuiet, kShapeA or kShapeO.
    int Shape() const { return _shape; }

  private:
    int _shape = kQuiet;
    float _held = 0;  // seconds the current shape has shown
};

}  // namespace engine::puppet
