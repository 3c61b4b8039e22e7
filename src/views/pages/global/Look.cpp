/*
 * Turns the colours and sizes of the look into ready text styles, and lists the ink and ground
 * pairs for measuring. The style functions go through one helper that sets size, weight, colour
 * and the shared font family, and they return by value, so a caller can chain its own alignment or
 * size without affecting other users. Pairs hands out a view of a fixed table of pointers to the
 * constants in the header.
 */
#include "src/views/pages/global/Look.h"

namespace KeltoProject::Look {

namespace ui = engine::ui;

namespace {

// Every style here starts from this helper, directly or through Body, which is what keeps the font
// family the same throughout. Weight is regular unless the caller names another.
ui::TextStyle Style(float size, Color colour, ui::FontWeight weight = ui::FontWeight::Regular) {
    ui::TextStyle style = ui::TextStyle{}.Size(size).Weight(weight).Colour(colour);
    style.family = FontFamily;
    return style;
}

}  // namespace

ui::TextStyle HomeClock() {
    return Style(160, TextMain, ui::FontWeight::Light);
}
ui::TextStyle PageTitle() {
    return Style(56, TextMain, ui::FontWeight::Medium);
}
ui::TextStyle SectionTitle() {
    return Style(44, TextMain, ui::FontWeight::Medium);
}
ui::TextStyle Body() {
    return Style(40, TextMain);
}
// Built on Body, so a change to the body size or colour carries over to running text; only the
// line spacing differs.
ui::TextStyle Paragraph() {
    return Body().LineSpacing(LineHeight);
}
ui::TextStyle CardTitle() {
    return Style(42, TextMain);
}
ui::TextStyle Secondary() {
    return Style(32, TextSecondary);
}
ui::TextStyle SmallLabel() {
    return Style(28, TextSecondary);
}
ui::TextStyle CalendarDay() {
    return Style(40, TextMain);
}
ui::TextStyle LunarText() {
    return Style(28, TextSecondary);
}
// The colour comes from the PrimaryButton pair, so the label is drawn in the same ink whose
// contrast is measured. At 42 it is above the 32 regular that the pair's LargeText need asks for.
ui::TextStyle ButtonLabel() {
    return Style(42, PrimaryButton.ink, ui::FontWeight::Medium);
}
ui::TextStyle ToastText() {
    return Style(40, OnToast);
}

// The table is kept by hand: a pair added to the header is measured only once its address is added
// here too.
std::span<const Pair* const> Pairs() {
    static const Pair* const all[] = {&PrimaryButton,
                                      &PrimaryPressed,
                                      &Banner,
                                      &AccentOnCard,
                                      &LargeAccentOnCard,
                                      &AccentOnPage,
                                      &AccentOnField,
                                      &Chosen,
                                      &ChosenWash,
                                      &MainOnCard,
                                      &MainOnSelected,
                                      &MainOnPage,
                                      &MainOnField,
                                      &MainOnChip,
                                      &MainOnChosen,
                                      &LongOnCard,
                                      &SecondaryOnCard,
                                      &SecondaryOnPage,
                                      &SecondaryOnField,
                                      &SecondaryButtonLabel,
                                      &SecondaryOnChosen,
                                      &PlaceholderOnField,
                                      &PlaceholderOnCard,
                                      &FinishedOnCard,
                                      &FinishedOnSelected,
                                      &FinishedMark,
                                      &DoneStripLabel,
                                      &DeleteStripLabel,
                                      &UndoStripLabel,
                                      &AlertOnCard,
                                      &FaintIcon,
                                      &FaintIconOnPage,
                                      &ControlEdge,
                                      &ToastLabel,
                                      &AccentOnPaper,
                                      &NoteOnPaper,
                                      &NoteOnPaperFoot,
                                      &SealName};
    // The array is static, so the returned span stays valid after the call.
    return all;
}

}  // namespace KeltoProject::Look
