/*
 * Builds the shared page root with its top bar, and switches such a root between shown and hidden
 * through its group's alpha and input flags. FadePage hands over to ShowPageNow when there is no
 * duration. Hiding leaves the root active in both.
 */
#include "src/views/pages/global/PageFrame.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/TextStyle.h"
#include "src/core/Main.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews {

namespace ui = engine::ui;

ui::Node& BuildTopBar(ui::Node& parent, const std::string& title, const std::string& backName) {
    auto& top = parent.Add("Top").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, kTopBarHeight});
    top.Add(backName)
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({24, 0})
        .Size({120, 120})
        .Image(ui::Color::Clear())
        .Add("Icon")
        .Stretch()
        .Icon("chevron_left", 64, Look::TextMain)
        .Raycast(false);
    // The back button ends at 24 + 120 = 144, so 160 keeps the title off it; the equal inset on
    // the right keeps the title centred on the page.
    top.Add("Title")
        .Stretch({160, 0}, {-160, 0})
        .Text(title, Look::PageTitle().Align(ui::HAlign::Center));
    return top;
}

ui::Node& BuildPageFrame(ui::Node& canvas, const std::string& name, const std::string& title,
                         ui::Node*& top) {
    auto& root = canvas.Add(name).Stretch();
    root.Image(Look::PageBackground);
    root.Group();
    top = &BuildTopBar(root, title, "BackToHome");
    return root;
}

void PlaceTopBar(ui::Node& top, float margin) {
    // The bar hangs from the top edge, so moving it down takes a negative y.
    top.SetAnchoredPosition({0, -(Main::StatusBarInset() + margin)});
}

void ShowPageNow(ui::Node& root, bool isShow) {
    if (isShow && !root.ActiveSelf()) root.SetActive(true);
    auto& group = root.Group();
    group.SetAlpha(isShow ? 1.0f : 0.0f);
    group.SetInteractable(isShow);
    group.SetBlocksRaycasts(isShow);
}

void FadePage(ui::Node& root, bool isShow, float duration) {
    auto& group = root.Group();
    // Has to come before either path, or an earlier fade could go on changing the alpha set here.
    engine::tween::Kill(&group);
    if (duration <= 0) return ShowPageNow(root, isShow);
    if (isShow && !root.ActiveSelf()) root.SetActive(true);
    group.SetInteractable(isShow);
    group.SetBlocksRaycasts(isShow);
    engine::tween::Fade(group, isShow ? 1.0f : 0.0f, duration);
}

}  // namespace KeltoProject::UiViews
