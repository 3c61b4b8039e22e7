/*
 * Builds the small pieces the first-run screens are assembled from. Each builder adds a named node
 * under the given parent, sizes and styles it from the look, and returns the outer node so the
 * caller can place it and attach clicks.
 */
#include "src/views/pages/onboarding/OnboardingParts.h"

#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Onboarding {

namespace ui = engine::ui;

// Works on its own copy of the style. It overrides alignment and line spacing, so a caller wanting
// other spacing sets it on the result, as the note's seal does.
ui::TextStyle Centred(ui::TextStyle style) {
    return style.Align(ui::HAlign::Center, ui::VAlign::Middle).LineSpacing(1.3f);
}

ui::Node& PillButton(ui::Node& parent, std::string name, const std::string& label, bool filled) {
    ui::Node& button = parent.Add(std::move(name)).Size({400, 120});
    // The radius is computed from the button's height, so both 120s must change together.
    button.Image(filled ? Look::PrimaryButton.ground : Look::Chosen.ground).Radius(Look::Pill(120));
    const ui::Color textColor = filled ? Look::PrimaryButton.ink : Look::Chosen.ink;
    button.Add("Label").Stretch().Text(label, Centred(Look::ButtonLabel().Colour(textColor)));
    return button;
}

ui::Node& Glyph(ui::Node& parent, std::string name, const char* utf8, float size, ui::Color color) {
    ui::TextStyle style = Look::Body().Size(size).Colour(color).Align(ui::HAlign::Center);
    // The character is looked up in the icon font, so utf8 must be one that font contains.
    style.family = ui::Icon::kFamily;
    style.wrap = ui::TextWrap::None;
    return parent.Add(std::move(name)).Size({size * 1.25f, size * 1.25f}).Text(utf8, style);
}

ui::Node& IconDisc(ui::Node& parent, std::string name, const std::string& icon, float diameter) {
    ui::Node& disc = parent.Add(std::move(name)).Size({diameter, diameter});
    disc.Image(Look::AccentSoft).Radius(diameter / 2).Raycast(false);
    // All parts scale with the diameter: 200 gives a ring 144 across with radius 72 and an icon of
    // size 72.
    disc.Add("Ring")
        .Size({diameter * 0.72f, diameter * 0.72f})
        .Image(Look::PrimaryButton.ground)
        .Radius(diameter * 0.36f)
        .Raycast(false);
    disc.Add("Icon")
        .Size({diameter, diameter})
        .Icon(icon, diameter * 0.36f, Look::PrimaryButton.ink);
    return disc;
}

}  // namespace KeltoProject::UiViews::Onboarding
