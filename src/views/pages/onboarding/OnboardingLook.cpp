/*
 * Supplies the text styles and small composite nodes from which the onboarding screens are put
 * together. The styles are plain values that a caller may go on changing, and the node builders
 * return the new node, so that anchors, position, size and click handlers can be chained on.
 * Proportions are worked out from the size passed in where there is one.
 */
#include "src/views/pages/onboarding/OnboardingLook.h"

#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace KeltoProject::UiViews::Onboarding {

namespace ui = engine::ui;

ui::TextStyle TitleStyle(float size) {
    return ui::TextStyle{}
        .Size(size)
        .Weight(ui::FontWeight::Medium)
        .Colour(kText)
        .Align(ui::HAlign::Center, ui::VAlign::Middle);
}

ui::TextStyle BodyStyle(float size, ui::Color color) {
    ui::TextStyle style =
        ui::TextStyle{}.Size(size).Colour(color).Align(ui::HAlign::Left, ui::VAlign::Top);
    style.lineSpacing = 1.4f;
    return style;
}

ui::TextStyle CentredStyle(float size, ui::Color color) {
    ui::TextStyle style =
        ui::TextStyle{}.Size(size).Colour(color).Align(ui::HAlign::Center, ui::VAlign::Middle);
    style.lineSpacing = 1.3f;
    return style;
}

ui::Node& PillButton(ui::Node& parent, std::string name, const std::string& label, bool filled) {
    // The radius of 60 is half the default height. A caller that changes the height must set the
    // radius again, as the agreement prompt does with 64 for its 128-unit buttons.
    ui::Node& button = parent.Add(std::move(name)).Size({400, 120});
    button.Image(filled ? kAccent : kAccentSoft).Radius(60);
    const ui::Color textColor = filled ? ui::Color::White() : kAccentDark;
    button.Add("Label").Stretch().Text(label,
                                       CentredStyle(42, textColor).Weight(ui::FontWeight::Medium));
    return button;
}

ui::Node& Glyph(ui::Node& parent, std::string name, const char* utf8, float size, ui::Color color) {
    // Starts from the centred style and replaces what does not suit a lone glyph. The box is a
    // quarter larger than the glyph: size 64 gives 80 by 80.
    ui::TextStyle style = CentredStyle(size, color);
    style.family = ui::Icon::kFamily;
    style.lineSpacing = 0;
    style.wrap = ui::TextWrap::None;
    return parent.Add(std::move(name)).Size({size * 1.25f, size * 1.25f}).Text(utf8, style);
}

// For a diameter of 260 the ring is 187.2 across with a radius of 93.6, and the icon is 93.6 in
// size, so the whole drawing scales together.
ui::Node& IconDisc(ui::Node& parent, std::string name, const std::string& icon, float diameter) {
    ui::Node& disc = parent.Add(std::move(name)).Size({diameter, diameter});
    disc.Image(kAccentSoft).Radius(diameter / 2).Raycast(false);
    disc.Add("Ring")
        .Size({diameter * 0.72f, diameter * 0.72f})
        .Image(kAccent)
        .Radius(diameter * 0.36f)
        .Raycast(false);
    disc.Add("Icon").Size({diameter, diameter}).Icon(icon, diameter * 0.36f, ui::Color::White());
    return disc;
}

}  // namespace KeltoProject::UiViews::Onboarding
