/*
 * Shows a message by sizing a box to its text, placing it near the bottom of the canvas and
 * closing it again after a wait. ShowMsg starts the ShowFor routine, which calls Open, waits and
 * calls Close; ShowMsgFunc remembers that routine so the next message can stop it. Open sizes the
 * box before Place, which raises it over the nodes registered in _keepClear.
 */
#include "src/views/pages/global/MessageView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"

namespace KeltoProject {

namespace {

using engine::ui::Color;
using engine::ui::Node;

constexpr float kFadeSeconds = 0.2f;
constexpr float kBottom = 420;     // the toast's centre above the canvas's bottom edge
constexpr float kSideMargin = 60;  // the toast never comes closer to the screen's sides
constexpr float kMaxRadius = 60;   // a one-line toast is a pill, a taller one a rounded panel
constexpr float kClearGap = 24;    // between the toast and what it keeps clear of

engine::ui::TextStyle ToastStyle() {
    return Look::ToastText()
        .Align(engine::ui::HAlign::Center, engine::ui::VAlign::Middle)
        .Wrap(engine::ui::TextWrap::Word);
}

}  // namespace

MessageView::MessageView(Node& parent) {
    Build(parent);
}

MessageView::~MessageView() {
    if (Node* root = _root.Get()) root->Destroy();
}

void MessageView::Build(Node& parent) {
    Node& root = parent.Add("MessageView")
                     .Anchor({0.5f, 0})
                     .Pos({0, kBottom})
                     .Size({PaddingWidth, PaddingHeight})
                     .Image(Look::Toast);
    _root = root.Ref();
    Canvas = &root.Group();
    Commons::UiCommonUtils::DisplayCanvasRightNow(*Canvas, false);
    Node& content =
        root.Add("Content")
            .Stretch({PaddingWidth / 2, PaddingHeight / 2}, {-PaddingWidth / 2, -PaddingHeight / 2})
            .Text("", ToastStyle());
    Content = content.Get<engine::ui::Text>();
}

Node& MessageView::Root() const {
    return *_root.Get();
}

void MessageView::ShowMsg(const std::string& msg, float sec) {
    if (msg.empty()) return;
    if (ShowMsgFunc) {
        // Without the stop, the old routine's pending Close would hide the new message early: a 2
        // second toast replaced after 1.5 seconds would close its successor half a second in.
        StopRoutine(ShowMsgFunc);
        Close(0);
    }
    ShowMsgFunc = StartRoutine(ShowFor(msg, sec));
}

// Takes msg by value so the routine owns its text and does not depend on the caller's string. The
// wait starts together with the opening fade, so sec includes it, while the closing fade comes on
// top.
engine::Routine MessageView::ShowFor(std::string msg, float sec) {
    Open(msg, kFadeSeconds);
    co_await engine::Wait(sec);
    Close(kFadeSeconds);
}

void MessageView::Open(const std::string& text, float duration) {
    Node& root = Root();
    Content->SetText(text);
    // Size the toast to its text now, before the first frame shows it.
    const float maxWidth = engine::ui::Canvas::kWidth - 2 * kSideMargin - PaddingWidth;
    // The 2 spare units keep rounding from wrapping a line that just fits: a preferred width of
    // 300.4 gives 303, and a box of 453 with the padding. Longer text is held to maxWidth and
    // wraps.
    const float width = std::min(std::ceil(Content->PreferredWidth()) + 2, maxWidth);
    const float height = std::ceil(Content->PreferredHeightAt(width));
    const float boxHeight = height + PaddingHeight;
    root.Size({width + PaddingWidth, boxHeight});
    // A box 108 high gets radius 54, a full pill; one 156 high would get 78 and is held to 60.
    root.Radius(std::min(boxHeight / 2, kMaxRadius));
    Place();
    root.SetAsLastSibling();
    Commons::UiCommonUtils::DisplayCanvas(*Canvas, true, duration);
}

void MessageView::KeepClearOf(Node& node) {
    // Removing the node first keeps it to one entry however often it is registered; LetGo also
    // drops references whose node is gone.
    LetGo(node);
    _keepClear.push_back(node.Ref());
}

void MessageView::LetGo(const Node& node) {
    std::erase_if(_keepClear,
                  [&](const engine::ui::NodeRef& ref) { return !ref.Get() || ref.Get() == &node; });
}

// At its usual height, or raised just above each visible node it would cover, lowest first.
void MessageView::Place() {
    Node& root = Root();
    root.SetAnchoredPosition({0, kBottom});
    std::vector<engine::ui::Rect> clear;
    for (const auto& ref : _keepClear) {
        if (const Node* node = ref.Get(); node && node->Visible())
            clear.push_back(node->WorldRect());
    }
    // World y grows downwards, so the larger y + height is the lower edge. Going upwards lets one
    // pass suffice, as a toast raised over one node may then meet the next one above.
    std::sort(clear.begin(), clear.end(),
              [](const auto& a, const auto& b) { return a.y + a.height > b.y + b.height; });
    for (const engine::ui::Rect& r : clear) {
        const engine::ui::Rect toast = root.WorldRect();
        if (!toast.Overlaps(r)) continue;
        const float canvasHeight = root.GetCanvas() ? root.GetCanvas()->Height() : 0;
        // Turns the node's top edge into a height above the canvas bottom. With a canvas of 2000,
        // r.y of 1500 and a toast 108 high, the centre goes to 500 + 24 + 54 = 578.
        root.SetAnchoredPosition({0, canvasHeight - r.y + kClearGap + toast.height / 2});
    }
}

void MessageView::Close(float duration) {
    Commons::UiCommonUtils::DisplayCanvas(*Canvas, false, duration);
}

}  // namespace KeltoProject
