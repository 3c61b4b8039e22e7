#pragma once

#include <functional>
#include <random>
#include <vector>

#include "engine/tween/Sequence.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiComponent {

// The row of level bars under the microphone: each slice of sound lifts the bars by the loudest
// sample of their part of the slice, shaped by a curve so the middle bars rise most.
class VoiceWav {
  public:
    // `list` holds the bars (its children, at least two); `curve` maps 0..1 (outermost to
    // middle bar) to the bar's weight.
    VoiceWav(engine::ui::Node& list, std::function<float(float)> curve);
    ~VoiceWav();
    VoiceWav(const VoiceWav&) = delete;
    VoiceWav& operator=(const VoiceWav&) = delete;

    // One slice of sound (the page passes the last 0.1 s every 0.1 s).
    void Change(const std::vector<float>& sample);
    // Every bar back to the silent height.
    void Reset(float duration);

    // The levels the last Change found, 0..1 a bar.
    const std::vector<float>& Levels() const { return _levels; }
    // The heights the bars were last sent to.
    const std::vector<float>& Targets() const { return _targets; }
    const std::vector<float>& Weights() const { return _maskValueArr; }

    engine::ui::Node* VoiceWavList = nullptr;
    std::function<float(float)> Curve;
    float _minHeight = 10;
    float _maxHeight = 300;

  private:
    void Animate(size_t bar, float target, float duration);

    int _wavCount = 0;
    std::vector<engine::tween::SequencePtr> sequences;
    std::vector<float> _maskValueArr;
    std::vector<float> _levels;
    std::vector<float> _targets;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace KeltoProject::UiComponent
