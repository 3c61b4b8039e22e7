#pragma once

#include <string>

namespace engine::ui {
class Text;
}

namespace KeltoProject {

// Cuts a text to what its label shows and ends it with "…".
class TextExtension {
  public:
    TextExtension() = delete;

    // Measures how many characters of value the label's rect shows with its own settings.
    static void SetTextWithEllipsis(engine::ui::Text& textComponent, const std::string& value);
    // The same rule with a given count of visible characters (UTF-16 units).
    static void SetTextWithEllipsis(engine::ui::Text& textComponent, const std::string& value,
                                    int characterVisibleCount);
};

}  // namespace KeltoProject
