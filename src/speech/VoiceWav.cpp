/*
 * Turns slices of sound samples into bar heights and animates the bar nodes to them. The
 * constructor fixes a weight for each bar, Change finds one level a bar and scales it by that
 * weight, and Animate plays the rise and the fall. A new height replaces the animation still
 * running on that bar, so slices may come faster than the bars settle.
 */
#include "src/speech/VoiceWav.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/Tweens.h"
#include "engine/ui/Node.h"

namespace KeltoProject::UiComponent {

namespace tw = engine::tween;

VoiceWav::VoiceWav(engine::ui::Node& list, std::function<float(float)> curve)
    : VoiceWavList(&list), Curve(std::move(curve)) {
    _wavCount = int(list.ChildCount());
    // One bar gives no bucket width.
    if (_wavCount < 2) throw std::invalid_argument("VoiceWav needs at least two bars");
    sequences.resize(size_t(_wavCount));
    _maskValueArr.assign(size_t(_wavCount), 0.0f);
    _levels.assign(size_t(_wavCount), 0.0f);
    _targets.assign(size_t(_wavCount), _minHeight);
    // Weights are filled from both ends inwards: five bars take the curve at 0, 0.5, 1, 0.5, 0.
    // With four bars the step k = 2 overwrites the inner pair, giving 0, 1, 1, 0.
    const int a = _wavCount / 2;
    for (int k = 0; k <= a; ++k) {
        const float w = Curve ? Curve(float(k) / float(a)) : 1.0f;
        _maskValueArr[size_t(k)] = w;
        _maskValueArr[size_t(_wavCount - 1 - k)] = w;
    }
}

VoiceWav::~VoiceWav() {
    for (auto& s : sequences)
        if (s) s->Kill();
}

void VoiceWav::Change(const std::vector<float>& sample) {
    const size_t n = sample.size();
    const size_t w = size_t(_wavCount);
    std::fill(_levels.begin(), _levels.end(), 0.0f);
    // Fewer samples than bars leave every level at zero. The check also keeps b at 1 or more, so i
    // / b cannot divide by zero.
    if (n >= w) {
        const size_t b = n / (w - 1);
        float highest = -1;
        size_t bucket = 0;
        for (size_t i = 0; i < n; ++i) {
            const size_t at = i / b;
            if (at != bucket) {
                bucket = at;
                highest = -2;
            }
            // b is rounded down, so there can be more runs than bars: 7 samples over 5 bars give b
            // = 1, and samples 5 and 6 are dropped here.
            if (at >= w) continue;
            if (sample[i] > highest) {
                highest = sample[i];
                _levels[at] = std::min(std::max(sample[i], 0.0f) * 18.0f, 1.0f);
            }
        }
    }
    std::uniform_real_distribution<float> r(1.1f, 1.3f);
    for (size_t j = 0; j < w; ++j) {
        const float height =
            _minHeight + (_maxHeight - _minHeight) * _levels[j] * _maskValueArr[j] * r(_random);
        Animate(j, height, 0.3f);
    }
}

void VoiceWav::Reset(float duration) {
    for (size_t j = 0; j < size_t(_wavCount); ++j) Animate(j, _minHeight, duration);
}

void VoiceWav::Animate(size_t bar, float target, float duration) {
    if (sequences[bar]) sequences[bar]->Kill();
    _targets[bar] = target;
    engine::ui::Node& node = VoiceWavList->Child(bar);
    const float width = node.SizeDelta().x;
    auto seq = tw::Sequence::Create();
    seq->Append(tw::Size(node, {width, target}, duration));
    // The fall is part of the same sequence, so a bar sinks by itself when no further slice comes.
    seq->Append(tw::Size(node, {width, _minHeight}, 0.3f));
    sequences[bar] = std::move(seq);
}

}  // namespace KeltoProject::UiComponent
