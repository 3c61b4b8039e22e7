#pragma once

#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/TextStyle.h"

namespace engine::ui {
class Node;
}

// The shared look of the first-run screens: the palette and a few building blocks.
namespace KeltoProject::UiViews::Onboarding {

inline const engine::ui::Color kAccent = engine::ui::Color::Hex("#3FB8AF");
inline const engine::ui::Color kAccentDark = engine::ui::Color::Hex("#2A8F88");
inline const engine::ui::Color kAccentSoft = engine::ui::Color::Hex("#D9F2EF");
inline const engine::ui::Color kText = engine::ui::Color::Hex("#333333");
inline const engine::ui::Color kSecondary = engine::ui::Color::Hex("#888888");
inline const engine::ui::Color kPageBg = engine::ui::Color::Hex("#F6F8F9");
inline const engine::ui::Color kFinished = engine::ui::Color::Hex("#B8C4C6");
inline const engine::ui::Color kDoneBlue = engine::ui::Color::Hex("#4A90E2");
inline const engine::ui::Color kDeleteRed = engine::ui::Color::Hex("#F25C54");
inline const engine::ui::Color kUndoYellow = engine::ui::Color::Hex("#F6C343");

// Text styles by role (sizes in canvas units).
engine::ui::TextStyle TitleStyle(float size = 56);
engine::ui::TextStyle BodyStyle(float size = 40, engine::ui::Color color = kText);
engine::ui::TextStyle CentredStyle(float size, engine::ui::Color color);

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
