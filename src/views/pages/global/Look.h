#pragma once

#include "engine/puppet/FigureLight.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextStyle.h"

#include <span>

// The app's look in one place: colours by role, the type scale, corner radii and the motion
// defaults. Views take every colour and text style from here, so a colour changes in one line.
namespace KeltoProject::Look {

using engine::ui::Color;

// The accent, her mist teal, and its family.
inline const Color Accent = Color::Hex("#3FB8AF");      // large fills: bands, rings, bars, discs
inline const Color AccentDeep = Color::Hex("#1A7770");  // accent text and icons; fills under white
inline const Color AccentDark = Color::Hex("#156660");  // a deep fill while pressed
inline const Color AccentStrong = Color::Hex("#2E9C94");  // fills under large white labels; large accent text
inline const Color AccentSoft = Color::Hex("#D9F2EF");   // selection discs, chips
inline const Color AccentLight = Color::Hex("#7FD6CF");  // the light end of accent gradients
inline const Color AccentMuted = Color::Hex("#A9DCD8");  // a primary button that cannot act yet
inline const Color AccentFaint = Color::Hex("#9FDCD6");  // large decorative glyphs
inline const Color AccentMist = Color::Hex("#E6F5F3");   // the soft disc behind an illustration
inline const Color AccentWash = Color::Hex("#EEF9F8");   // a chosen option's background
inline const Color OnAccent = Color::White();            // labels and icons on accent fills

// Text.
inline const Color TextMain = Color::Hex("#333333");
inline const Color TextSecondary = Color::Hex("#6A6A6A");
inline const Color TextLong = Color::Hex("#555555");   // lists and notes read at length
inline const Color TextFaint = Color::Hex("#849093");  // chevrons and idle glyphs, never text
inline const Color Placeholder = Color::Hex("#888888");  // only at body size and up

// Surfaces.
inline const Color PageBackground = Color::Hex("#F6F8F9");
inline const Color Card = Color::White();
inline const Color CardPressed{0.96f, 0.97f, 0.97f, 1};  // a card's tint while pressed
inline const Color CardSelected = AccentWash;            // the chosen card of a list
inline const Color CardHover{0.98f, 0.985f, 0.985f, 1};  // a card's tint under a resting mouse
inline const Color Hover{0.94f, 0.95f, 0.95f, 1};        // any other button's, under the mouse
inline const Color Field = Color::Hex("#F3F6F7");        // input rows and choices on a card
inline const Color RoundButton = Color::Hex("#F1F5F6");  // round icon buttons on a page
inline const Color Divider = Color::Hex("#EEF1F2");      // lines between rows
inline const Color Track = Divider;                      // the empty part of a progress bar
inline const Color ChipOff = Divider;                    // an unchosen chip
inline const Color SecondaryButton = Divider;            // the button beside the main one
inline const Color Grip = Color::Hex("#E2E6E8");         // the handle of a sheet
inline const Color BarLine = Color::Hex("#E6EAEC");      // the line under a reader's top bar
inline const Color ControlOff = Color::Hex("#849093");   // switches and steps not on
inline const Color FoldArrow = TextFaint;                // the calendar's fold arrow
inline const Color Frosted = Color::White();  // buttons over a picture, at the caller's opacity
inline const Color ScrollHandle = Color::Black().WithAlpha(0.25f);

// Items and the card strips.
inline const Color Finished = Color::Hex("#7D898C");  // titles and times of 32 and up
inline const Color DoneStrip = Color::Hex("#3270C4");
inline const Color DeleteStrip = Color::Hex("#C9423A");
inline const Color UndoStrip = Color::Hex("#F6C343");
inline const Color OnUndoStrip = TextMain;            // a light fill carries dark labels
inline const Color Alert = DeleteStrip;               // a new version, a failure
inline const Color Ornament = Color::Hex("#F6C343");  // small suns and sparks in pictures
inline const Color Cloud = Color::White();            // clouds in pictures

// Overlays. The mask's opacity is the caller's (each overlay has its own).
inline const Color Mask = Color::Black();
inline const Color OnMask = Color::White();  // text, glyphs and hints over the mask
inline const Color Toast = Color::Rgba(40, 40, 40, 0.88f);
inline const Color OnToast = Color::White();

// The daily note's paper and ink.
inline const Color NoteInk = Color::Hex("#2F3A3A");
inline const Color NoteSeal = Color::Hex("#BF4F38");
inline const Color NotePaperTop = Color::Hex("#FBF8F1");
inline const Color NotePaperMiddle = Color::Hex("#F1F4EE");
inline const Color NotePaperBottom = Color::Hex("#D6ECE8");
inline const Color NoteSun = Color::Hex("#F6C9A8");

// The tint over each background, from the top; its alpha is how strong it is there.
inline const Color DawnTint = Color::Hex("#F2B29A").WithAlpha(0.25f);   // peach
inline const Color DayTint = Color::Hex("#4FA8D8").WithAlpha(0.25f);    // sky blue
inline const Color DuskTint = Color::Hex("#FFE3EC").WithAlpha(0.25f);   // rose, lifts the violet
inline const Color NightTint = Color::Hex("#050C20").WithAlpha(0.40f);  // deeper blue
// Text over the night background.
inline const Color OnNight = Color::White();

// The light each background casts on 青岚: a tint over all of her, and a rim of light on the
// side it comes from (x right, y down), so she stands in the picture. Dawn and day are the soft
// light she is drawn in: no pass of their own (each lit frame costs a few passes over her).
using FigureLight = engine::puppet::FigureLight;
inline const FigureLight DawnLight{};
inline const FigureLight DayLight{};
inline const FigureLight DuskLight{Color::Hex("#FF9A6E").WithAlpha(0.10f),
                                   Color::Hex("#FFC98F").WithAlpha(0.65f), 1, -0.25f, 5};
// Cool and a little dimmer, so she sits in the dark instead of glowing on it; the rim on the
// moon's side (upper right).
inline const FigureLight NightLight{Color::Hex("#101C40").WithAlpha(0.15f),
                                    Color::Hex("#D8E6FF").WithAlpha(0.8f), 0.7f, -0.7f, 6};

// Ink on its ground, as the views draw them. Each pair states how much contrast it needs
// (WCAG 2.1 AA); a test reads this list and measures every pair. A translucent ground is judged
// over white, the lightest thing that can show through it.
enum class Need {
    Text,       // 4.5:1
    LargeText,  // 3:1: only at 24 bold or 32 regular and up
    Graphic,    // 3:1: icons and the edges of controls
};
struct Pair {
    const char* role;
    Color ink;
    Color ground;
    Need need;
};

// Button labels (42) and the glyphs on round buttons are large: the lighter teal keeps the mood.
inline const Pair PrimaryButton{"primary button", OnAccent, AccentStrong, Need::LargeText};
inline const Pair PrimaryPressed{"primary button pressed", OnAccent, AccentDark, Need::Text};
inline const Pair Banner{"large white text on a wide fill", OnAccent, AccentStrong,
                         Need::LargeText};
inline const Pair AccentOnCard{"accent text on a card", AccentDeep, Card, Need::Text};
inline const Pair LargeAccentOnCard{"large accent text on a card", AccentStrong, Card,
                                    Need::LargeText};
inline const Pair AccentOnPage{"accent text on the page", AccentDeep, PageBackground, Need::Text};
inline const Pair AccentOnField{"accent text on a field", AccentDeep, Field, Need::Text};
inline const Pair Chosen{"a chosen option or chip", AccentDeep, AccentSoft, Need::Text};
inline const Pair ChosenWash{"a chosen row", AccentDeep, AccentWash, Need::Text};
inline const Pair MainOnCard{"text on a card", TextMain, Card, Need::Text};
inline const Pair MainOnSelected{"text on a selected card", TextMain, CardSelected, Need::Text};
inline const Pair MainOnPage{"text on the page", TextMain, PageBackground, Need::Text};
inline const Pair MainOnField{"text in a field", TextMain, Field, Need::Text};
inline const Pair MainOnChip{"text on an unchosen chip", TextMain, ChipOff, Need::Text};
inline const Pair MainOnChosen{"text on a chosen tile", TextMain, AccentSoft, Need::Text};
inline const Pair LongOnCard{"running text", TextLong, Card, Need::Text};
inline const Pair SecondaryOnCard{"secondary text on a card", TextSecondary, Card, Need::Text};
inline const Pair SecondaryOnPage{"secondary text on the page", TextSecondary, PageBackground,
                                  Need::Text};
inline const Pair SecondaryOnField{"secondary text in a field", TextSecondary, Field, Need::Text};
inline const Pair SecondaryButtonLabel{"secondary button", TextSecondary, SecondaryButton,
                                       Need::Text};
inline const Pair SecondaryOnChosen{"secondary text on a chosen tile", TextSecondary, AccentSoft,
                                    Need::Text};
inline const Pair PlaceholderOnField{"placeholder in a field", Placeholder, Field, Need::LargeText};
inline const Pair PlaceholderOnCard{"placeholder on a card", Placeholder, Card, Need::LargeText};
inline const Pair FinishedOnCard{"a finished item", Finished, Card, Need::LargeText};
inline const Pair FinishedOnSelected{"a finished item, selected", Finished, CardSelected,
                                     Need::LargeText};
inline const Pair FinishedMark{"a finished item's check", OnAccent, Finished, Need::Graphic};
inline const Pair DoneStripLabel{"mark-done strip", OnAccent, DoneStrip, Need::Text};
inline const Pair DeleteStripLabel{"delete strip", OnAccent, DeleteStrip, Need::Text};
inline const Pair UndoStripLabel{"undo strip", OnUndoStrip, UndoStrip, Need::Text};
inline const Pair AlertOnCard{"a failure on a card", Alert, Card, Need::Text};
inline const Pair FaintIcon{"a chevron on a card", TextFaint, Card, Need::Graphic};
inline const Pair FaintIconOnPage{"an idle glyph on the page", TextFaint, PageBackground,
                                  Need::Graphic};
inline const Pair ControlEdge{"a switch or step that is off", ControlOff, Card, Need::Graphic};
inline const Pair ToastLabel{"toast", OnToast, Toast, Need::Text};
inline const Pair AccentOnPaper{"accent text on the note", AccentDeep, NotePaperMiddle, Need::Text};
inline const Pair NoteOnPaper{"the daily note", NoteInk, NotePaperTop, Need::Text};
inline const Pair NoteOnPaperFoot{"the daily note, low", NoteInk, NotePaperBottom, Need::Text};
inline const Pair SealName{"her seal", OnAccent, NoteSeal, Need::Text};

// Every pair above, for the test that measures them.
std::span<const Pair* const> Pairs();

// Shadows. Cards float a little; bars and sheets cast upwards; pop-ups float higher.
inline const Color ShadowInk = Color::Black();
inline const engine::ui::Shadow CardShadow{ShadowInk.WithAlpha(0.06f), {0, 6}, 18};
inline const engine::ui::Shadow BarShadow{ShadowInk.WithAlpha(0.06f), {0, -6}, 18};
inline const engine::ui::Shadow SheetShadow{ShadowInk.WithAlpha(0.10f), {0, -6}, 24};
inline const engine::ui::Shadow PopupShadow{ShadowInk.WithAlpha(0.12f), {0, 8}, 24};

// Corner radii.
inline constexpr float CardRadius = 32;    // cards and panels
inline constexpr float SheetRadius = 48;   // bottom sheets and pop-ups
inline constexpr float ButtonRadius = 24;  // square-ish buttons and fields
// A pill of this height: fully round ends.
inline constexpr float Pill(float height) {
    return height / 2;
}

// Motion, where nothing more particular is asked for.
inline constexpr float FadeSeconds = 0.2f;
inline constexpr float SlideSeconds = 0.25f;

// The app's type face.
inline constexpr const char* FontFamily = "Noto Sans CJK SC";

// Line height of running text, as a factor of the font's.
inline constexpr float LineHeight = 1.4f;

// The type scale, in the main text colour (secondary styles in the secondary one). Alignment is
// left and top, as the engine's; a view sets its own, and may adjust the size from a style.
engine::ui::TextStyle HomeClock();     // 160 light
engine::ui::TextStyle PageTitle();     // 56 medium
engine::ui::TextStyle SectionTitle();  // 44 medium
engine::ui::TextStyle Body();          // 40
engine::ui::TextStyle Paragraph();     // 40 at the running-text line height
engine::ui::TextStyle CardTitle();     // 42
engine::ui::TextStyle Secondary();     // 32, secondary colour
engine::ui::TextStyle SmallLabel();    // 28, secondary colour
engine::ui::TextStyle CalendarDay();   // 40
engine::ui::TextStyle LunarText();     // 28 (the smallest size), secondary colour
engine::ui::TextStyle ButtonLabel();   // 42 medium, on the accent
engine::ui::TextStyle ToastText();     // 40, on the toast

}  // namespace KeltoProject::Look
