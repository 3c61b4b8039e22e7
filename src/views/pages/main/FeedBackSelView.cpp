/*
 * Builds one selectable card and repaints it when the choice changes. The border plate goes in
 * first and the background over it, with the two texts inside the background. Taps land on the
 * background alone and leave through OnClick with the card's value. The card does not choose
 * itself: whoever listens must call SetSelected on the cards that change.
 */
#include "src/views/pages/main/FeedBackSelView.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Setting {

namespace ui = engine::ui;
namespace tw = engine::tween;

FeedBackSelView::FeedBackSelView(ui::Node& parent, int32_t value, const std::string& title,
                                 const std::string& description)
    : Value(value) {
    // The value is part of the node's name, so a card for value 2 is found as "FeedBackSelView2".
    root = &parent.Add("FeedBackSelView" + std::to_string(value));
    // The border is a teal plate a little larger than the card, seen only around its edge.
    Border = &root->Add("Border").Stretch({-6, -6}, {6, 6}).Image(DescSelectColor).Radius(30);
    Border->Raycast(false);
    Bg = &root->Add("Bg").Stretch().Image(BgUnSelectColor).Radius(26);
    Bg->OnClick([this] {
        // Read at tap time, so the listener can be set after construction; without one a tap does
        // nothing.
        if (OnClick) OnClick(Value);
    });
    Title = &Bg->Add("Title")
                 .Anchor({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Pos({0, -36})
                 .Size({-32, 60})
                 .Text(title, Look::Body()
                                  .Weight(ui::FontWeight::Medium)
                                  .Colour(TitleUnSelectColor)
                                  .Align(ui::HAlign::Center));
    Title->Raycast(false);
    Desc = &Bg->Add("Desc")
                .Anchor({0, 1}, {1, 1})
                .Pivot({0.5f, 1})
                .Pos({0, -108})
                .Size({-40, 90})
                .Text(description, Look::SmallLabel()
                                       .Colour(DescUnSelectColor)
                                       .Align(ui::HAlign::Center, ui::VAlign::Top));
    Desc->Raycast(false);
    SetSelected(false, 0);
}

void FeedBackSelView::SetSelected(bool selected, float duration) {
    auto& border = *Border->Get<ui::Image>();
    auto& title = *Title->Get<ui::Text>();
    auto& desc = *Desc->Get<ui::Text>();
    // Tweens still running from an earlier choice are stopped on all three parts first; otherwise
    // they would go on writing the old colours over the new ones.
    tw::Kill(&border);
    tw::Kill(&title);
    tw::Kill(&desc);
    Bg->Get<ui::Image>()->SetColor(selected ? BgSelectColor : BgUnSelectColor);
    const float borderAlpha = selected ? 0.5f : 0.0f;
    const ui::Color titleColor = selected ? TitleSelectColor : TitleUnSelectColor;
    const ui::Color descColor = selected ? DescSelectColor : DescUnSelectColor;
    if (duration <= 0) {
        // Only the alpha changes, so the plate keeps its teal.
        border.SetColor(border.GetColor().WithAlpha(borderAlpha));
        title.SetColor(titleColor);
        desc.SetColor(descColor);
        return;
    }
    tw::Fade(border, borderAlpha, duration);
    tw::ColorTo(title, titleColor, duration);
    tw::ColorTo(desc, descColor, duration);
}

}  // namespace KeltoProject::UiViews::Setting
