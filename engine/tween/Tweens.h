#pragma once

#include <functional>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Color.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Icon;
class Node;
class Text;
}  // namespace engine::ui

namespace engine::tween {

// Tweens of the UI. Each is handed to the runner, targets what it changes (so Kill(target)
// stops it) and dies quietly if its node goes away.
TweenerPtr<float> Fade(ui::CanvasGroup& group, float alpha, float duration);
TweenerPtr<float> Fade(ui::Image& image, float alpha, float duration);
TweenerPtr<float> Fade(ui::Text& text, float alpha, float duration);
// Anchored position.
TweenerPtr<ui::Vec2> Move(ui::Node& node, ui::Vec2 to, float duration);
TweenerPtr<float> MoveX(ui::Node& node, float x, float duration);
TweenerPtr<float> MoveY(ui::Node& node, float y, float duration);
// Size delta.
TweenerPtr<ui::Vec2> Size(ui::Node& node, ui::Vec2 to, float duration);
TweenerPtr<ui::Vec2> Scale(ui::Node& node, ui::Vec2 to, float duration);
TweenerPtr<ui::Vec2> Scale(ui::Node& node, float to, float duration);
// Z rotation in degrees, no wrapping: 0 -> -360 turns once clockwise.
TweenerPtr<float> Rotate(ui::Node& node, float degrees, float duration);
TweenerPtr<ui::Color> ColorTo(ui::Image& image, ui::Color to, float duration);
TweenerPtr<ui::Color> ColorTo(ui::Text& text, ui::Color to, float duration);
TweenerPtr<ui::Color> ColorTo(ui::Icon& icon, ui::Color to, float duration);
// A plain value from `from` to `to`, given to onValue each frame.
TweenerPtr<float> Value(float from, float to, float duration, std::function<void(float)> onValue);
// Nothing but time passing (for OnComplete after a delay).
TweenerPtr<float> Delay(float duration);

// Kills the tweens of a target.
int Kill(const void* target, bool complete = false);

}  // namespace engine::tween
