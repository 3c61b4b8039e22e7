#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/Handles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

using ui::Color;
using ui::Vec2;

uint32_t At(const Renderer& r, int x, int y) {
    return r.Frame().Pixels()[size_t(y) * r.Width() + x];
}

// A card on a page, with a title and an icon, as the app's screens are made.
struct CardScene {
    ui::Canvas canvas{2340};
    ui::Node* card = nullptr;
    ui::Node* title = nullptr;

    CardScene() {
        auto& page = canvas.Root().Add("Page").Stretch().Image(Color::Hex("#F6F8F9"));
        card = &page.Add("Card").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -200}).Size({880, 400});
        card->Image(Color::White()).Radius(32).Get<ui::Image>()->SetShadow(ui::Shadow{});
        title = &card->Add("Title").Stretch({48, 48}, {-48, -48});
        title->Text("今天 10:30 和小岚一起去看海",
                    ui::TextStyle{}.Size(42).Align(ui::HAlign::Left, ui::VAlign::Top));
        card->Add("Accent")
            .Anchor({0, 0})
            .Pivot({0, 0})
            .Pos({48, 48})
            .Size({200, 72})
            .Image(Color::Hex("#3FB8AF"))
            .Radius(36);
        card->Add("Alarm").Anchor({1, 0}).Pivot({1, 0}).Pos({-48, 48}).Size({64, 64}).Icon(
            "alarm", 64, Color::Hex("#3FB8AF"));
    }
};

TEST(Renderer, DrawsTheTreeAtTheOutputScale) {
    CardScene s;
    Renderer r(540, 1170);  // half scale: canvas units are half pixels
    ASSERT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(At(r, 5, 5), 0xfff6f8f9u);            // page background
    EXPECT_EQ(At(r, 270, 100 + 100), 0xffffffffu);  // inside the card (canvas y 200..600)
    // The accent pill: canvas (80 + 48 + 100, 600 - 48 - 36) -> pixels (114, 258).
    EXPECT_EQ(At(r, 114, 258), 0xff3fb8afu);
    // The shadow darkens the page just below the card (canvas y 600 + a few units).
    const uint32_t below = At(r, 270, 302);
    EXPECT_LT(below & 0xff, 0xf9u);
    EXPECT_GT(below & 0xff, 0xe0u);  // faint, not a hard edge

    // The title puts dark pixels into its box, and none outside the card.
    int dark = 0;
    for (int y = 124; y < 150; ++y) {
        for (int x = 64; x < 470; ++x) dark += (At(r, x, y) & 0xff) < 0x80;
    }
    EXPECT_GT(dark, 100);
}

TEST(Renderer, DrawsOnlyWhenTheCanvasChanged) {
    CardScene s;
    Renderer r(270, 585);
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_FALSE(r.Render(s.canvas));
    EXPECT_FALSE(r.Render(s.canvas));
    EXPECT_EQ(r.FramesDrawn(), 1u);

    s.title->Get<ui::Text>()->SetText("明天");
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_FALSE(r.Render(s.canvas));

    s.card->SetActive(false);
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(At(r, 135, 100), 0xfff6f8f9u);  // the card is gone from the picture

    r.Resize(540, 1170);  // a new size always draws
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(r.FramesDrawn(), 4u);
}

TEST(Renderer, AnOpaqueCardOverItsShadowLooksAsIfAllWerePainted) {
    ui::Canvas canvas{2340};
    auto& card =
        canvas.Root().Add("Card").Anchor({0, 1}).Pivot({0, 1}).Pos({100, -100}).Size({600, 300});
    card.Image(Color::White())
        .Radius(32)
        .Get<ui::Image>()
        ->SetShadow(ui::Shadow{Color::Rgba(0, 0, 0, 0.5f)});
    Renderer r(1080, 2340);
    r.Render(canvas);

    // The same picture painted the long way: the whole shadow, then the card.
    Texture expected(1080, 2340);
    const SurfacePtr surface = SurfaceOver(expected);
    const ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    ShadowCache shadows;
    TextureSurfaces textures;
    Painter p(cr, shadows, textures);
    p.DrawShadow({100, 100, 600, 300}, 32, PaintShadow{0, 6, 18, {0, 0, 0, 0.5}});
    p.FillRoundedRect({100, 100, 600, 300}, 32, PaintColor{1, 1, 1, 1});
    cairo_surface_flush(surface.get());

    int differing = 0;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 800; ++x)
            differing += At(r, x, y) != expected.Pixels()[size_t(y) * 1080 + x];
    }
    EXPECT_EQ(differing, 0);
}

TEST(Renderer, GroupAlphaAndClipping) {
    ui::Canvas canvas{2340};
    auto& box = canvas.Root().Add("Box").Anchor({0, 1}).Pivot({0, 1}).Pos({0, 0}).Size({540, 540});
    box.Clip(true).Alpha(0.5f);
    // A child twice the box's size: only the box's part shows, at half strength.
    box.Add("Big").Anchor({0, 1}).Pivot({0, 1}).Size({1080, 1080}).Image(Color::White());
    Renderer r(1080, 2340);
    r.Render(canvas);
    EXPECT_NEAR(int(At(r, 100, 100) & 0xff), 128, 2);
    EXPECT_EQ(At(r, 800, 100), 0xff000000u);
    EXPECT_EQ(At(r, 100, 800), 0xff000000u);
}

// Square corners on one side: the fill reaches them, and its shadow stays off that side.
TEST(Renderer, RoundsOnlyTheCornersAsked) {
    struct Case {
        ui::Corners corners;
        bool topRound;
    };
    for (const Case c : {Case{ui::Corners::Top, true}, Case{ui::Corners::Bottom, false}}) {
        ui::Canvas canvas{2340};
        // Canvas y 1000..1400, x 100..500; the page is black.
        auto& box = canvas.Root().Add("Box").Anchor({0, 1}).Pivot({0, 1}).Pos({100, -1000});
        box.Size({400, 400}).Image(Color::White()).Radius(48, c.corners);
        box.Get<ui::Image>()->SetShadow({Color::Hex("#FF0000"), {0, 0}, 24});
        Renderer r(1080, 2340);
        r.Render(canvas);
        const uint32_t white = 0xffffffffu;
        const bool top = At(r, 101, 1001) == white, bottom = At(r, 101, 1398) == white;
        EXPECT_EQ(top, !c.topRound) << "top corner";
        EXPECT_EQ(bottom, c.topRound) << "bottom corner";
        EXPECT_EQ(At(r, 300, 1200), white);
        // Beside the square side the shadow is cut; beside the round side it shows.
        const uint32_t aboveTop = At(r, 300, 996), belowBottom = At(r, 300, 1404);
        EXPECT_EQ(c.topRound ? belowBottom : aboveTop, 0xff000000u) << "shadow past the cut";
        EXPECT_NE(c.topRound ? aboveTop : belowBottom, 0xff000000u) << "shadow on the round side";
    }
}

TEST(Renderer, GradientEffectTintsAndFadesWithItsOffset) {
    ui::Canvas canvas{2340};
    canvas.Root().Add("Back").Stretch().Image(Color::White());
    auto& mask = canvas.Root().Add("Mask").Stretch().Image(Color::White());
    auto& g = mask.Ensure<ui::Gradient>();
    // Red, opaque at the top, fading out towards the bottom.
    g.SetKeys({{0, Color::Hex("#FF0000")}, {1, Color::Hex("#FF0000")}}, {{0, 1}, {1, 0}});
    Renderer r(108, 234);
    r.Render(canvas);
    EXPECT_LE(int(At(r, 50, 0) >> 8 & 0xff), 1);
    EXPECT_NEAR(int(At(r, 50, 117) >> 8 & 0xff), 128, 3);  // half way: half red over white
    EXPECT_GT(int(At(r, 50, 233) >> 8 & 0xff), 250);

    // An offset of 0.5 moves the ramp down by half the height: the top half is fully red, and
    // three quarters down the tint is still at three quarters.
    g.SetOffset(0.5f);
    r.Render(canvas);
    EXPECT_EQ(At(r, 50, 100), 0xffff0000u);
    EXPECT_NEAR(int(At(r, 50, 175) >> 8 & 0xff), 64, 3);
}

TEST(Renderer, PressedButtonsAreTinted) {
    ui::Canvas canvas{2340};
    auto& button = canvas.Root().Add("Btn").Stretch().Image(Color::White());
    button.OnClick([] {});
    Renderer r(108, 234);
    r.Render(canvas);
    EXPECT_EQ(At(r, 50, 100), 0xffffffffu);
    canvas.Events().PointerDown({540, 1170});
    ASSERT_TRUE(button.Get<ui::Button>()->Pressed());
    EXPECT_TRUE(r.Render(canvas));
    EXPECT_EQ(At(r, 50, 100) & 0xff, uint32_t(0.85f * 255 + 0.5f));
    canvas.Events().PointerUp({540, 1170});
    EXPECT_TRUE(r.Render(canvas));
    EXPECT_EQ(At(r, 50, 100), 0xffffffffu);
}

// Under a resting mouse a button takes its hover tint, or the canvas's when it has none.
TEST(Renderer, HoveredButtonsAreTinted) {
    struct Case {
        const char* what;
        std::optional<Color> own;
        float expected;
    };
    const Case cases[] = {{"the canvas's tint", std::nullopt, 0.9f}, {"its own tint", Color{0.5f, 0.5f, 0.5f, 1}, 0.5f}};
    for (const Case& c : cases) {
        ui::Canvas canvas{2340};
        canvas.Events().hoverTint = Color{0.9f, 0.9f, 0.9f, 1};
        auto& button = canvas.Root().Add("Btn").Stretch().Image(Color::White());
        button.OnClick([] {});
        button.Get<ui::Button>()->hoverTint = c.own;
        Renderer r(108, 234);
        r.Render(canvas);
        canvas.Events().PointerMove({540, 1170});
        EXPECT_TRUE(r.Render(canvas)) << c.what;
        EXPECT_EQ(At(r, 50, 100) & 0xff, uint32_t(c.expected * 255 + 0.5f)) << c.what;
        canvas.Events().PointerMove({540, 3000});
        EXPECT_TRUE(r.Render(canvas)) << c.what;
        EXPECT_EQ(At(r, 50, 100), 0xffffffffu) << c.what;
    }
}

TEST(Renderer, TheFieldBeingEditedShowsACaretAfterItsText) {
    ui::Canvas canvas{2340};
    auto& field = canvas.Root()
                      .Add("Field")
                      .Anchor({0, 1})
                      .Pivot({0, 1})
                      .Size({800, 100})
                      .Image(Color::White());
    auto& text = field.Add("Text").Stretch();
    const ui::TextStyle style =
        ui::TextStyle{}.Size(40).Align(ui::HAlign::Left, ui::VAlign::Middle);
    text.Text("", style);
    auto& input = field.Ensure<ui::InputField>();
    input.SetTextNode(text);
    input.SetText("周五");

    Renderer r(1080, 2340);
    r.Render(canvas);
    const Texture before = r.Frame();
    input.Select();
    ASSERT_TRUE(r.Render(canvas));
    // Only a thin bar right after the text changed.
    const float end = ui::TextLayout::PreferredWidth("周五", style);
    int changed = 0, minX = 10000, maxX = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (At(r, x, y) == before.Pixels()[size_t(y) * 1080 + x]) continue;
            ++changed;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    }
    EXPECT_GT(changed, 80);
    EXPECT_LE(maxX - minX, 4);
    EXPECT_NEAR(minX, end, 2);

    input.Deactivate();
    EXPECT_TRUE(r.Render(canvas));
    EXPECT_EQ(At(r, minX + 1, 50), before.Pixels()[50 * 1080 + minX + 1]);
}

TEST(Renderer, DrawHooksPaintInTheNodesFrameUntilTheNodeGoes) {
    ui::Canvas canvas{2340};
    auto& stage =
        canvas.Root().Add("Stage").Anchor({0, 1}).Pivot({0, 1}).Pos({100, -200}).Size({300, 400});
    double seenW = 0, seenH = 0, seenAlpha = 0;
    Renderer r(1080, 2340);
    r.SetDrawHook(stage, [&](cairo_t* cr, double w, double h, double alpha) {
        seenW = w, seenH = h, seenAlpha = alpha;
        cairo_rectangle(cr, 0, 0, 10, 10);  // its top-left corner
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    });
    stage.Alpha(0.5f);
    r.Render(canvas);
    EXPECT_EQ(seenW, 300);
    EXPECT_EQ(seenH, 400);
    EXPECT_DOUBLE_EQ(seenAlpha, 0.5);
    EXPECT_EQ(At(r, 105, 205), 0xffff0000u);
    EXPECT_EQ(At(r, 115, 215), 0xff000000u);

    stage.Destroy();
    seenW = 0;
    EXPECT_TRUE(r.Render(canvas));
    EXPECT_EQ(seenW, 0);
    EXPECT_EQ(At(r, 105, 205), 0xff000000u);
}

// A hook that paints two squares from plain variables, so the test decides what the canvas is
// told about each change.
struct DamageScene {
    ui::Canvas canvas{2340};
    ui::Node* stage = nullptr;
    float moverX = 100;  // canvas units, a 50-unit square at y 100
    double farRed = 1;   // the square at (800, 1800) that changes unannounced
    DamageScene() {
        canvas.Root().Add("Page").Stretch().Image(Color::Hex("#F6F8F9"));
        stage = &canvas.Root().Add("Stage").Stretch();
    }
    void Hook(Renderer& r) {
        r.SetDrawHook(*stage, [this](cairo_t* cr, double, double, double) {
            cairo_set_source_rgb(cr, 0.2, 0.6, 0.4);
            cairo_rectangle(cr, moverX, 100, 50, 50);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, farRed, 0, 0);
            cairo_rectangle(cr, 800, 1800, 50, 50);
            cairo_fill(cr);
        });
    }
};

TEST(Renderer, ADamageOnlyFrameRepaintsJustTheDamagedRect) {
    DamageScene s;
    Renderer r(1080, 2340);
    s.Hook(r);
    ASSERT_TRUE(r.Render(s.canvas));
    const uint64_t version = s.canvas.Version();
    EXPECT_EQ(At(r, 120, 120), 0xff339966u);
    EXPECT_EQ(At(r, 820, 1820), 0xffff0000u);

    // The square moves right by 200; only where it was and where it is now is damaged. The far
    // square turns black unannounced: a damage-only frame must leave it as it was.
    s.moverX = 300;
    s.farRed = 0;
    s.canvas.MarkDamaged({100, 100, 250, 50});
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(s.canvas.Version(), version);
    EXPECT_EQ(r.PartialFramesDrawn(), 1u);
    EXPECT_EQ(At(r, 120, 120), 0xfff6f8f9u);   // the old place shows the page again
    EXPECT_EQ(At(r, 320, 120), 0xff339966u);   // the new place shows the square
    EXPECT_EQ(At(r, 820, 1820), 0xffff0000u);  // outside the damage: untouched
    // What a window must send on to the display: the damaged pixels only.
    auto box = [](const Renderer::PixelBox& b) {
        return std::vector<int>{b.x, b.y, b.width, b.height};
    };
    EXPECT_EQ(box(r.LastDrawn()), (std::vector<int>{100, 100, 250, 50}));

    // Damage taken is gone: nothing more to draw.
    EXPECT_FALSE(r.Render(s.canvas));
    // A full change still repaints everything.
    s.stage->MarkChanged();
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(r.PartialFramesDrawn(), 1u);
    EXPECT_EQ(At(r, 820, 1820), 0xff000000u);
    EXPECT_EQ(box(r.LastDrawn()), (std::vector<int>{0, 0, 1080, 2340}));
}

TEST(Renderer, DamageGathersUntilDrawnAndIsClippedToTheFrame) {
    DamageScene s;
    Renderer r(540, 1170);  // half scale: damage is rounded out to whole pixels
    s.Hook(r);
    r.Render(s.canvas);
    s.canvas.MarkDamaged({-500, -500, 10, 10});  // wholly off the frame
    EXPECT_FALSE(r.Render(s.canvas));

    // Two marks before one render: both regions repaint.
    s.moverX = 101;  // a 1-unit step: the old left column must clear at half a pixel
    s.farRed = 0;
    s.canvas.MarkDamaged({100, 100, 51, 50});
    s.canvas.MarkDamaged({800, 1800, 50, 50});
    EXPECT_TRUE(r.Render(s.canvas));
    EXPECT_EQ(At(r, 410, 910), 0xff000000u);
    // Both marks in one box of whole pixels, rounded outwards.
    const Renderer::PixelBox& drawn = r.LastDrawn();
    EXPECT_EQ((std::vector<int>{drawn.x, drawn.y, drawn.width, drawn.height}),
              (std::vector<int>{50, 50, 375, 875}));
    Renderer fresh(540, 1170);
    s.Hook(fresh);
    fresh.Render(s.canvas);
    // Inside the moved square's damage the partial frame equals a fresh full one.
    for (int y = 48; y < 78; ++y) {
        for (int x = 48; x < 78; ++x) ASSERT_EQ(At(r, x, y), At(fresh, x, y)) << x << "," << y;
    }
}

TEST(Renderer, NodesThatDrawNothingNeitherRepaintNorDraw) {
    ui::Canvas canvas{2340};
    auto& marker = canvas.Root().Add("Marker").Anchor({0, 1}).Pivot({0, 1}).Size({100, 100});
    marker.SetDrawsNothing(true);
    marker.Image(Color::Hex("#FF0000"));  // would draw, were it not marked
    Renderer r(1080, 2340);
    r.Render(canvas);
    EXPECT_EQ(At(r, 50, 50), 0xff000000u);
    const uint64_t version = canvas.Version();
    marker.Pos({300, -300}).Size({40, 60});
    marker.Add("Inner").Image(Color::White());
    marker.SetActive(false);
    EXPECT_EQ(canvas.Version(), version);
    EXPECT_FALSE(r.Render(canvas));
    // The node still has its rect for hit tests and paths.
    EXPECT_EQ(marker.WorldRect(), (ui::Rect{300, 300, 40, 60}));

    marker.SetDrawsNothing(false);  // from now on it draws: one repaint
    EXPECT_NE(canvas.Version(), version);
}

}  // namespace
}  // namespace engine
