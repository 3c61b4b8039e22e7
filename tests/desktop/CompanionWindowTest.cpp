// The companion window on a real X server: what a window manager and the user's pointer see.
#include "engine/shell/CompanionWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/shell/X11Window.h"
#include "engine/ui/Canvas.h"
#include "tests/desktop/X11Probe.h"

namespace engine {
namespace {

using kelto_test::InShape;
using kelto_test::ShapeRects;
using kelto_test::Xdotool;

// Window and figure share one size, so figure pixel (x, y) lies at screen point kAt + (x, y): the
// head's middle (100, 70) is at (400, 270).
constexpr int kW = 200, kH = 300;
constexpr CompanionWindow::Point kAt{300, 200};

// A figure like hers: a round head over a body; `armUp` raises a hand beside the head.
Texture Figure(bool armUp) {
    Texture t(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // On row 70 the head covers columns 61 to 139, so the raised arm, which begins at
            // column 140, never overlaps it and (150, 60) belongs to the arm alone.
            const bool head = std::hypot(x - 100, y - 70) < 40;
            // The body covers columns 70 to 129. Column 69 is the first clear one on its left, and
            // the alpha test paints its half-covered pixel there.
            const bool body = x >= 70 && x < 130 && y >= 110 && y < 290;
            const bool arm = armUp && x >= 140 && x < 160 && y >= 40 && y < 140;
            if (head || body || arm) t.Pixels()[size_t(y) * kW + size_t(x)] = 0xff3fb8af;
        }
    }
    return t;
}

class CompanionWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs, which is why it
        // has to cope with a null window and no server.
        if (!server) GTEST_SKIP() << "no Xvfb here";
        if (!kelto_test::ToolExists("xdotool")) GTEST_SKIP() << "no xdotool here";
        window = std::make_unique<CompanionWindow>(kW, kH, kAt);
        window->Attach(canvas);
        window->Present(Figure(false));
        Settle();
        // Valid for this window alone. A test that builds another window must ask for its id
        // again.
        id = ::Window(X11Window::WindowId(window->Handle()));
    }
    void TearDown() override {
        window.reset();
        if (below) XDestroyWindow(server.display(), below);
        if (server) XSync(server.display(), False);
    }

    // Lets the server and SDL catch up with what xdotool did.
    void Settle(int rounds = 10) {
        // Ten rounds take at least 100 ms, which stays well inside the 0.3 s that the note test
        // gives its note.
        for (int i = 0; i < rounds; ++i) {
            XSync(server.display(), False);
            window->PollEvents();
            SDL_Delay(10);
        }
    }
    // Polls until `done` or about a second has gone by.
    template <typename F>
    bool PollUntil(F done) {
        // Events are polled before `done` is asked, so `done` sees the state right after the poll
        // that changed it. On success no further poll follows, and the tap test relies on that.
        for (int i = 0; i < 100; ++i) {
            window->PollEvents();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }
    // A plain window of another program, under where she stands.
    void MakeWindowBelow() {
        // Reaches 50 pixels past her on each side: from (250, 150), 300 by 400 pixels. A click
        // beside her at Screen(20, 250), which is (320, 450), therefore falls on it.
        Display* d = server.display();
        below = XCreateSimpleWindow(d, DefaultRootWindow(d), kAt.x - 50, kAt.y - 50, kW + 100,
                                    kH + 100, 0, 0, 0x808080);
        // Presses are selected before the window is mapped, so none can arrive unreported.
        XSelectInput(d, below, ButtonPressMask);
        XMapWindow(d, below);
        // X puts a new window on top of its siblings. Without lowering, it would cover her and
        // take the clicks meant for her.
        XLowerWindow(d, below);
        XSync(d, False);
    }
    bool BelowGotPress() {
        XEvent e;
        for (int i = 0; i < 100; ++i) {
            XSync(server.display(), False);
            // This takes the press out of the queue, so a later call reports just a new one. A
            // false answer costs the full wait of about a second.
            if (XCheckWindowEvent(server.display(), below, ButtonPressMask, &e)) return true;
            SDL_Delay(10);
        }
        return false;
    }
    std::string Screen(int x, int y) {
        return std::to_string(kAt.x + x) + " " + std::to_string(kAt.y + y);
    }

    // Members are destroyed in reverse order, so the window goes before the canvas attached to it,
    // and both go before the server.
    kelto_test::XServer server;
    // The canvas gets the window's proportions, so the one factor kWidth / kW converts both x and
    // y.
    ui::Canvas canvas{kH * ui::Canvas::kWidth / kW};
    std::unique_ptr<CompanionWindow> window;
    ::Window id = 0;
    ::Window below = 0;
};

TEST_F(CompanionWindowTest, StandsAboveOthersWithoutFrameOrTaskBarEntry) {
    ASSERT_NE(id, 0u);
    const auto states = kelto_test::AtomList(server.display(), id, "_NET_WM_STATE");
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR"), states.end());
    EXPECT_EQ(kelto_test::MotifDecorations(server.display(), id), 0) << "no decorations asked";
}

TEST_F(CompanionWindowTest, ShapeIsHerOutlineAndFollowsHerMotion) {
    // The bounding shape decides what is seen and the input shape where clicks land. No compositor
    // selection is held here, so both must follow her outline.
    for (int kind : {ShapeBounding, ShapeInput}) {
        const auto rects = ShapeRects(server.display(), id, kind);
        EXPECT_GT(rects.size(), 1u) << "not a rectangle";
        EXPECT_TRUE(InShape(rects, 100, 70)) << "her head";
        EXPECT_TRUE(InShape(rects, 100, 200)) << "her body";
        EXPECT_FALSE(InShape(rects, 10, 10)) << "the corner beside her";
        EXPECT_FALSE(InShape(rects, 150, 60)) << "where her hand is not yet";
    }
    const auto before = ShapeRects(server.display(), id, ShapeBounding);
    window->Present(Figure(true));
    XSync(server.display(), False);
    for (int kind : {ShapeBounding, ShapeInput}) {
        const auto rects = ShapeRects(server.display(), id, kind);
        EXPECT_TRUE(InShape(rects, 150, 60)) << "her raised hand";
        // The arm stands apart from head and body, so its rows need rectangles of their own and
        // the count changes.
        EXPECT_NE(rects.size(), before.size());
    }
}

// A compositor (its selection owned) blends her window's alpha: the frame's premultiplied
// pixels reach the server as they are and only the input is cut to her outline. Without one
// the outline cuts out the picture too, and her half-covered edge is not darkened twice.
TEST_F(CompanionWindowTest, HerEdgesCarryAlphaWhereACompositorRuns) {
    // Each channel is multiplied by 0x80 / 255 and rounded down: 0xb8 is 184, 184 * 128 / 255 is
    // 92, which is 0x5c.
    constexpr uint32_t kHalf = 0x801f5c57;  // her colour at half cover, premultiplied
    struct Case {
        bool compositor;
        int depth;
        bool bounding;
        unsigned long mask;
    };
    Display* d = server.display();
    // A window of depth 24 has no alpha byte, so its mask compares the three colour bytes alone.
    for (const Case c : {Case{false, 24, true, 0xffffff}, Case{true, 32, false, 0xffffffff}}) {
        SCOPED_TRACE(c.compositor ? "with a compositor" : "without one");
        // An X window keeps the depth it was created with. The old window must go and the
        // selection be taken or left free before the next one is built, or the case would test the
        // wrong kind.
        window.reset();
        std::optional<kelto_test::CompositorSelection> selection;
        if (c.compositor) selection.emplace(d);
        window = std::make_unique<CompanionWindow>(kW, kH, kAt);
        Texture frame = Figure(false);
        frame.Pixels()[size_t(200) * kW + 69] = kHalf;  // left of her body's edge
        window->Present(frame);
        Settle();
        const ::Window w = ::Window(X11Window::WindowId(window->Handle()));
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(d, w, &attributes));
        EXPECT_EQ(attributes.depth, c.depth);
        EXPECT_EQ(kelto_test::BoundingShaped(d, w), c.bounding);
        const auto input = ShapeRects(d, w, ShapeInput);
        EXPECT_TRUE(InShape(input, 100, 200)) << "a click on her body is hers";
        EXPECT_FALSE(InShape(input, 10, 10)) << "a click beside her goes through";
        // In both cases the colour bytes must still be 1f5c57. Multiplying by alpha a second time
        // would turn 0x5c into 0x2e.
        EXPECT_EQ(kelto_test::WindowPixel(d, w, 69, 200) & c.mask, kHalf & c.mask)
            << std::hex << kelto_test::WindowPixel(d, w, 69, 200);
        EXPECT_EQ(kelto_test::WindowPixel(d, w, 100, 200) & c.mask, 0xff3fb8afu & c.mask);
        // Checked with a compositor only: without one this point lies outside the bounding shape,
        // so its content is not hers.
        if (c.compositor) {
            EXPECT_EQ(kelto_test::WindowPixel(d, w, 10, 10), 0u) << "clear beside her";
        }
    }
}

TEST_F(CompanionWindowTest, ClickBesideHerReachesTheWindowBelowAndOnHerIsATap) {
    MakeWindowBelow();
    ASSERT_TRUE(Xdotool("mousemove " + Screen(20, 250) + " click 1"));
    EXPECT_TRUE(BelowGotPress()) << "the click beside her went to the window below";
    EXPECT_FALSE(canvas.Events().PointerIsDown());

    ASSERT_TRUE(Xdotool("mousemove " + Screen(100, 60) + " click 1"));
    ASSERT_TRUE(PollUntil([&] { return canvas.Events().PointerIsDown(); })) << "a tap on her";
    EXPECT_NEAR(canvas.Events().LastPosition().x, 100 * ui::Canvas::kWidth / kW, 1);
    EXPECT_NEAR(canvas.Events().LastPosition().y, 60 * ui::Canvas::kWidth / kW, 1);
    // PollUntil stopped at the poll that brought the press, so this single extra poll must bring
    // the release.
    window->PollEvents();
    EXPECT_FALSE(canvas.Events().PointerIsDown()) << "released a frame later";
    // The earlier press was already taken from the queue, so a press found here could come only
    // from the click on her.
    EXPECT_FALSE(BelowGotPress()) << "her own click did not go through";
}

TEST_F(CompanionWindowTest, DragMovesTheWindowAndIsNoTap) {
    std::optional<CompanionWindow::Point> placed;
    window->OnPlaced = [&](CompanionWindow::Point p) { placed = p; };
    bool tapped = false;
    ASSERT_TRUE(Xdotool("mousemove " + Screen(100, 200) + " mousedown 1"));
    Settle();
    // Screen() counts from kAt and not from where the window has got to, so the pointer's path is
    // absolute. From (100, 200) to (180, 240) it covers (80, 40), the shift expected below.
    ASSERT_TRUE(Xdotool("mousemove " + Screen(140, 220)));
    Settle();
    ASSERT_TRUE(Xdotool("mousemove " + Screen(180, 240)));
    Settle();
    tapped = canvas.Events().PointerIsDown();
    ASSERT_TRUE(Xdotool("mouseup 1"));
    ASSERT_TRUE(PollUntil([&] { return placed.has_value(); }));
    EXPECT_EQ(placed->x, kAt.x + 80);
    EXPECT_EQ(placed->y, kAt.y + 40);
    EXPECT_FALSE(tapped || canvas.Events().PointerIsDown());
}

TEST_F(CompanionWindowTest, CtrlWheelAsksForAnotherSizeThatKeepsHerFeetInPlace) {
    int zoom = 0;
    window->OnZoom = [&](int steps) { zoom += steps; };
    // Buttons 4 and 5 are the wheel's up and down steps in X.
    ASSERT_TRUE(Xdotool("mousemove " + Screen(100, 200) + " click 4"));
    Settle();
    EXPECT_EQ(zoom, 0) << "a plain wheel scrolls nothing";
    ASSERT_TRUE(Xdotool("keydown ctrl click 4 keyup ctrl"));
    ASSERT_TRUE(PollUntil([&] { return zoom == 1; }));
    ASSERT_TRUE(Xdotool("keydown ctrl click 5 keyup ctrl"));
    ASSERT_TRUE(PollUntil([&] { return zoom == 0; }));

    // The bottom centre is at (400, 500). At 400 by 600 pixels the window must move to (200, -100)
    // to keep it there, so a position above the screen's top has to be accepted.
    window->Resize(kW * 2, kH * 2);
    Settle();
    const auto at = window->Position();
    EXPECT_EQ(at.x + kW, kAt.x + kW / 2) << "bottom centre kept";
    EXPECT_EQ(at.y + 2 * kH, kAt.y + kH);
}

// Her eyes follow the pointer anywhere on the screen, also far outside her window.
TEST_F(CompanionWindowTest, PointerIsFoundAnywhereOnTheScreen) {
    const float unit = ui::Canvas::kWidth / kW;
    // One point above her window, one far to its left and below its bottom edge, and one on her
    // head.
    for (const auto& [x, y] : {std::pair{50, -150}, std::pair{-280, 400}, std::pair{120, 80}}) {
        ASSERT_TRUE(Xdotool("mousemove " + Screen(x, y)));
        XSync(server.display(), False);
        // Nothing polls the window's events after the pointer moves, so the answer must not depend
        // on this test calling PollEvents.
        const ui::Vec2 p = window->PointerOnCanvas();
        EXPECT_NEAR(p.x, x * unit, unit) << x << "," << y;
        EXPECT_NEAR(p.y, y * unit, unit) << x << "," << y;
    }
}

TEST_F(CompanionWindowTest, MenuPickRunsItsLineAndCloses) {
    std::string picked;
    Xdotool("mousemove " + Screen(100, 200));
    Settle();
    window->ShowMenu({{"打开青岚", [&] { picked = "open"; }}, {"退出", [&] { picked = "quit"; }}});
    Settle();
    ASSERT_NE(window->Menu(), nullptr);
    // The line's rectangle is already in screen coordinates, so no Screen() offset is added.
    const SDL_Rect line = window->Menu()->LineRect(1);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(line.x + line.w / 2) + " " +
                        std::to_string(line.y + line.h / 2) + " click 1"));
    ASSERT_TRUE(PollUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, "quit");
    // No poll comes between the pick and this check: the poll that runs the line must also close
    // the menu.
    EXPECT_EQ(window->Menu(), nullptr);
}

TEST_F(CompanionWindowTest, NoteStandsBesideHerAndGoesByItself) {
    window->ShowNote("日程提醒", "开会时间到啦~", 0.3);
    Settle();
    ASSERT_NE(window->Note(), nullptr);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->Note()->Handle(), &x, &y);
    // Her head begins at column 61, which is screen column 361. The note has to end at or before
    // that.
    EXPECT_LT(x + window->Note()->Width(), kAt.x + 60 + 1) << "left of her outline";
    EXPECT_TRUE(PollUntil([&] { return window->Note() == nullptr; }));
}

}  // namespace
}  // namespace engine
