/*
 * Shortens a text to a character count, measured from the label or given by the caller, and sets
 * it on the label.
 */
#include "src/views/pages/global/TextExtension.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace KeltoProject {

void TextExtension::SetTextWithEllipsis(engine::ui::Text& textComponent, const std::string& value) {
    SetTextWithEllipsis(textComponent, value, textComponent.VisibleCharacterCount(value));
}

void TextExtension::SetTextWithEllipsis(engine::ui::Text& textComponent, const std::string& value,
                                        int characterVisibleCount) {
    // A count of 4 turns "abcdef" into "abc…", and 1 leaves the ellipsis alone. Zero or a negative
    // count sets the whole text.
    if (characterVisibleCount >= 1 && characterVisibleCount < engine::ui::Utf16Length(value)) {
        // One visible place goes to the ellipsis itself.
        textComponent.SetText(engine::ui::Utf16Prefix(value, characterVisibleCount - 1) + "\u2026");
    } else {
        textComponent.SetText(value);
    }
}

}  // namespace KeltoProject
