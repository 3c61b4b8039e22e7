/*
 * Builds tweens for UI nodes and elements out of a getter, a setter and an end value. The node and
 * element functions go through Make, which adds the target and the liveness check before handing
 * the tween to the runner. Value and Delay have no node behind them, so they build their tween
 * directly.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace engine::tween {

namespace {

// The target is the key that Kill compares, while the node decides how long the tween may live;
// for an element the two differ. Runner() throws when there is no runner, so then no tween is
// returned.
template <class T>
TweenerPtr<T> Make(const ui::Node& node, const void* target, std::function<T()> get,
                   std::function<void(T)> set, T to, float duration) {
    auto tween = std::make_shared<Tweener<T>>(std::move(get), std::move(set), to, duration);
    tween->SetTarget(target);
    // The getter and setter hold plain references, so they must not run once the node is gone.
    // Tweener asks this check before it calls either of them. An element dies with its node, so
    // watching the node covers both.
    tween->SetAlive([ref = node.Ref()] { return ref.Get() != nullptr; });
    Runner().Add(tween);
    return tween;
}

}  // namespace

TweenerPtr<float> Fade(ui::CanvasGroup& g, float alpha, float duration) {
    return Make<float>(
        g.Owner(), &g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha,
        duration);
}

TweenerPtr<float> Fade(ui::Image& image, float alpha, float duration) {
    // The setter reads the colour again at each step and replaces only alpha, so a change made to
    // red, green or blue during the fade is kept.
    return Make<float>(
        image.Owner(), &image, [&image] { return image.GetColor().a; },
        [&image](float a) { image.SetColor(image.GetColor().WithAlpha(a)); }, alpha, duration);
}

TweenerPtr<float> Fade(ui::Text& text, float alpha, float duration) {
    return Make<float>(
        text.Owner(), &text, [&text] { return text.Style().color.a; },
        [&text](float a) { text.SetColor(text.Style().color.WithAlpha(a)); }, alpha, duration);
}

TweenerPtr<ui::Vec2> Move(ui::Node& node, ui::Vec2 to, float duration) {
    return Make<ui::Vec2>(
        node, &node, [&node] { return node.AnchoredPosition(); },
        [&node](ui::Vec2 v) { node.SetAnchoredPosition(v); }, to, duration);
}

TweenerPtr<float> MoveX(ui::Node& node, float x, float duration) {
    return Make<float>(
        node, &node, [&node] { return node.AnchoredPosition().x; },
        [&node](float v) {
            // Takes the current y at each step, so a MoveY on the same node can run at the same
            // time without either undoing the other.
            node.SetAnchoredPosition({v, node.AnchoredPosition().y});
        },
        x, duration);
}

TweenerPtr<float> MoveY(ui::Node& node, float y, float duration) {
    return Make<float>(
        node, &node, [&node] { return node.AnchoredPosition().y; },
        [&node](float v) {
            node.SetAnchoredPosition({node.AnchoredPosition().x, v});
        },
        y, duration);
}

TweenerPtr<ui::Vec2> Size(ui::Node& node, ui::Vec2 to, float duration) {
    return Make<ui::Vec2>(
        node, &node, [&node] { return node.SizeDelta(); },
        [&node](ui::Vec2 v) { node.SetSizeDelta(v); }, to, duration);
}

TweenerPtr<ui::Vec2> Scale(ui::Node& node, ui::Vec2 to, float duration) {
    return Make<ui::Vec2>(
        node, &node, [&node] { return node.LocalScale(); },
        [&node](ui::Vec2 v) { node.SetLocalScale(v); }, to, duration);
}

TweenerPtr<ui::Vec2> Scale(ui::Node& node, float to, float duration) {
    return Scale(node, ui::Vec2{to, to}, duration);
}

TweenerPtr<float> Rotate(ui::Node& node, float degrees, float duration) {
    return Make<float>(
        node, &node, [&node] { return node.Rotation(); }, [&node](float v) { node.SetRotation(v); },
        degrees, duration);
}

TweenerPtr<ui::Color> ColorTo(ui::Image& image, ui::Color to, float duration) {
    return Make<ui::Color>(
        image.Owner(), &image, [&image] { return image.GetColor(); },
        [&image](ui::Color c) { image.SetColor(c); }, to, duration);
}

TweenerPtr<ui::Color> ColorTo(ui::Text& text, ui::Color to, float duration) {
    return Make<ui::Color>(
        text.Owner(), &text, [&text] { return text.Style().color; },
        [&text](ui::Color c) { text.SetColor(c); }, to, duration);
}

TweenerPtr<ui::Color> ColorTo(ui::Icon& icon, ui::Color to, float duration) {
    return Make<ui::Color>(
        icon.Owner(), &icon, [&icon] { return icon.GetColor(); },
        [&icon](ui::Color c) { icon.SetColor(c); }, to, duration);
}

// The start comes from a getter that returns `from`, so SetRelative still works: from 10 with `to`
// 5 ends at 15. No target or liveness check is set, so whatever onValue refers to must outlive the
// tween.
TweenerPtr<float> Value(float from, float to, float duration, std::function<void(float)> onValue) {
    auto tween =
        std::make_shared<Tweener<float>>([from] { return from; }, std::move(onValue), to, duration);
    Runner().Add(tween);
    return tween;
}

// Runs a value from 0 to 1 into a setter that ignores it; only the duration matters.
TweenerPtr<float> Delay(float duration) {
    auto tween =
        std::make_shared<Tweener<float>>([] { return 0.0f; }, [](float) {}, 1.0f, duration);
    tween->SetEase(Ease::Linear);
    Runner().Add(tween);
    return tween;
}

// Returns 0 without a runner instead of throwing, unlike the functions that make tweens.
int Kill(const void* target, bool complete) {
    TweenRunner* runner = TweenRunner::GetInstance();
    return runner ? runner->Kill(target, complete) : 0;
}

}  // namespace engine::tween
