/*
 * Builds the node tree of the note card once and leaves it hidden. The constructor runs Build
 * first, and it fills the node pointers that Display, LayoutNote and Compose later use without
 * null checks. Date and columns start with empty text: ShowDate and LayoutNote write them on
 * showing, then Compose shifts the lines and the seal to fit. One tree serves both the daily note
 * and the feedback thanks, which differ in the tip shown, the close button and what a tap on the
 * background does.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/onboarding/Note.h"
#include "src/views/pages/onboarding/OnboardingParts.h"

namespace KeltoProject::UiViews::Global::EveryDayNote {

namespace ui = engine::ui;
using namespace Onboarding;

namespace {

// Holds one full-width character of size 72 but not two (144), so wrapping by character stacks the
// text. It also has to stay below _textGap: at 115 apart, neighbouring columns keep 11 units
// between them.
constexpr float kColumnWidth = 104;
constexpr float kColumnHeight = 1000;

// A column of brush-like text: one character a row, read from the top.
ui::TextStyle ColumnStyle() {
    ui::TextStyle style = Look::Body()
                              .Size(72)
                              .Colour(Look::NoteInk)
                              .Align(ui::HAlign::Center, ui::VAlign::Top)
                              .Wrap(ui::TextWrap::Char)
                              .LineSpacing(0.86f);
    style.family = "Noto Serif CJK SC";
    return style;
}

// The bottom-left anchor makes positions count from the corner of the lines' rect, which Compose
// relies on when it works out where a column's top is.
ui::Node& Column(ui::Node& parent, const char* name) {
    return parent.Add(name)
        .Anchor({0, 0})
        .Size({kColumnWidth, kColumnHeight})
        .Text("", ColumnStyle());
}

}  // namespace

void Note::Build(ui::Node& parent) {
    ui::Node& root = parent.Add("Note").Stretch();
    // The destructor goes through this reference and destroys the card only if it still resolves
    // to a node.
    _root = root.Ref();
    Canvas = &root.Group();

    // Rice paper fading into the morning mist of her mountains.
    Bg = &root.Add("Bg").Stretch().Image(ui::Color::White());
    Bg->Ensure<ui::Gradient>().SetKeys(
        {{0, Look::NotePaperTop}, {0.6f, Look::NotePaperMiddle}, {1, Look::NotePaperBottom}},
        {{0, 1}, {1, 1}});
    // In the daily form a tap anywhere closes the card early.
    Bg->OnClick([this] {
        // With the feedback thanks, isForNote is false and a background tap does nothing; that
        // form closes by its button or the back key.
        if (isForNote) BtnExit();
    });
    ui::Node& hills =
        root.Add("Hills").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 520}).Raycast(false);
    // Each hill is a pill whose radius is half its height, sunk partly below the bottom edge. This
    // one is centred at 120 and 520 tall, so it runs from -140 to 380 and only its rounded top
    // shows.
    hills.Add("Far")
        .Anchor({0, 0})
        .Pivot({0.5f, 0.5f})
        .Pos({300, 120})
        .Size({1100, 520})
        .Image(Look::Accent.WithAlpha(0.10f))
        .Radius(260)
        .Raycast(false);
    hills.Add("Near")
        .Anchor({1, 0})
        .Pivot({0.5f, 0.5f})
        .Pos({-180, 20})
        .Size({1000, 420})
        .Image(Look::Accent.WithAlpha(0.16f))
        .Radius(210)
        .Raycast(false);
    root.Add("Sun")
        .Anchor({1, 1})
        .Pos({-190, -560})
        .Size({150, 150})
        .Image(Look::NoteSun.WithAlpha(0.5f))
        .Radius(75)
        .Raycast(false);

    ui::Node& header =
        root.Add("Header").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -300}).Size({900, 140});
    header.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size({900, 64}).Text(
        "今日一句",
        Centred(Look::Body().Weight(ui::FontWeight::Medium).Colour(Look::AccentOnPaper.ink)));
    _date =
        &header.Add("Date").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -72}).Size({900, 48}).Text(
            "", Centred(Look::Secondary().Size(30)));
    header.Add("Rule")
        .Anchor({0.5f, 0})
        .Pos({0, -14})
        .Size({72, 4})
        .Image(Look::Accent.WithAlpha(0.6f))
        .Radius(2)
        .Raycast(false);

    // Two lines stand side by side from the lines' bottom-left corner, the first (s1) on the
    // right where reading starts; s3 holds a single line.
    _lines = &root.Add("Lines").Size({435, 900});
    ui::Node& lines = *_lines;
    s1 = &Column(lines, "s1");
    s2 = &Column(lines, "s2");
    // Half of the 435 width is 217.5, also the midpoint between the two columns at 160 and 275, so
    // one line and two lines share the same centre.
    s3 = &Column(lines, "s3").Pivot({0.5f, 0.5f}).Pos({435 / 2.0f, _centerLayoutS1Pos.y});
    s1->Pos(_centerLayoutS1Pos + ui::Vec2{_textGap, 0});
    s2->Pos(_centerLayoutS1Pos);

    // Her seal under the note, as a painter signs a scroll.
    _seal = &lines.Add("Seal")
                 .Anchor({0, 0})
                 .Pivot({0.5f, 1})
                 .Size({72, 72})
                 .Image(Look::SealName.ground)
                 .Radius(10)
                 .Raycast(false);
    // The seal gets its position from Compose. With its pivot at the top, y is its upper edge: a
    // column top at 918 with 300 of text puts it at 918 - 300 - 48 = 570.
    ui::Node& seal = *_seal;
    ui::TextStyle sealStyle =
        Centred(Look::SmallLabel().Colour(Look::SealName.ink)).LineSpacing(0.8f);
    sealStyle.family = "Noto Serif CJK SC";
    seal.Add("Name").Stretch().Text("青\n岚", sealStyle);

    // Both tips occupy the same place, so exactly one may be active; Display and
    // DisplayForFeedBack switch them as a pair.
    NoteTip =
        &root.Add("NoteTip").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 200}).Size({900, 60}).Text(
            "轻触任意处，开始今天", Centred(Look::Secondary()));
    FeedBackTip = &root.Add("FeedBackTip")
                       .Anchor({0.5f, 0})
                       .Pivot({0.5f, 0})
                       .Pos({0, 200})
                       .Size({900, 120})
                       .Text("谢谢你的反馈，青岚都认真收下啦～",
                             Centred(Look::Body().Size(36).Colour(Look::AccentOnPaper.ink)));

    // The top pivot lets HandleNotch set y as the distance to the button's upper edge; it keeps x
    // and replaces the -150 given here.
    CloseBtn =
        &root.Add("CloseBtn").Anchor({1, 1}).Pivot({0.5f, 1}).Pos({-100, -150}).Size({112, 112});
    CloseBtn->Image(Look::Frosted.WithAlpha(0.85f)).Radius(56).OnClick([this] { BtnExit(); });
    CloseBtn->Add("Icon").Stretch().Icon("close", 56, Look::TextMain);
    CloseBtn->SetActive(false);

    Commons::UiCommonUtils::DisplayCanvasRightNow(*Canvas, false);
}

}  // namespace KeltoProject::UiViews::Global::EveryDayNote
