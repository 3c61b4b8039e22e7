#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {
class Node;
}

// A few building blocks the first-run screens share; their colours and type come from the look.
namespace KeltoProject::UiViews::Onboarding {

// A table style centred both ways, its lines a little apart, as the first-run captions are set.
engine::ui::TextStyle Centred(engine::ui::TextStyle style);

// A pill button with a centred label; `filled` buttons are accent coloured with white text.
engine::ui::Node& PillButton(engine::ui::Node& parent, std::string name, const std::string& label,
                             bool filled);
// A glyph of the icon font that the icon table does not name (hands, sparkles), as a text.
engine::ui::Node& Glyph(engine::ui::Node& parent, std::string name, const char* utf8, float size,
                        engine::ui::Color color);
// A soft round disc with an icon in the middle, for the illustrations.
engine::ui::Node& IconDisc(engine::ui::Node& parent, std::string name, const std::string& icon,
                           float diameter);

}  // namespace KeltoProject::UiViews::Onboarding
