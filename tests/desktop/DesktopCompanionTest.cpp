// The whole app as 青岚 on an X11 desktop: started with --desktop-companion, tapped, dragged,
// restarted, and sent back to the window from her menu.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostMessages.h"
#include "engine/shell/CompanionWindow.h"
#include "engine/shell/NodePath.h"
#include "engine/shell/Shell.h"
#include "engine/shell/Window.h"
#include "engine/shell/X11Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/app/KeltoApp.h"
#include "src/core/EventBus.h"
#include "src/core/GameInfo.h"
#include "src/core/router/DeepLinks.h"
#include "tests/desktop/X11Probe.h"
#include "tests/support/TestSupport.h"

namespace KeltoProject {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using kelto_test::Xdotool;

// Every text visible under nodes named `under`, joined.
std::string VisibleText(const engine::ui::Node& node, const std::string& under,
                        bool inside = false) {
    // An inactive node hides its whole subtree, while a node that is merely not visible loses its
    // own text and its children are still searched. Texts are joined without a separator, in tree
    // order.
    if (!node.ActiveInHierarchy()) return "";
    inside = inside || node.Name() == under;
    std::string text;
    if (inside && node.Visible()) {
        if (const auto* t = node.Get<engine::ui::Text>()) text += t->Value();
    }
    for (const auto& child : node.Children()) text += VisibleText(*child, under, inside);
    return text;
}

// Her head lines, from the shipped tables: touch rows of the head's areas.
std::set<std::string> HeadLines() {
    const auto load = [](const char* name) {
        return json::parse(*engine::Resources::LoadText(std::string("Json/") + name));
    };
    const json touch = load("touch"), interactive = load("interactive"),
               sentence = load("sentence");
    // The tables are joined by id: touch rows of the head give area ids, interactive rows that
    // list one of those areas give sentence ids, and these give the texts.
    std::set<int> headIds;
    for (const auto& row : touch) {
        if (row["part"] == "Head") headIds.insert(row["id"].get<int>());
    }
    std::set<std::string> lines;
    for (const auto& row : interactive) {
        if (row["condition"] != "touch") continue;
        bool head = false;
        // One head area is enough, so a row shared between the head and another part counts as a
        // head row too.
        for (const auto& id : row["touch"]) head = head || headIds.count(id.get<int>());
        if (!head) continue;
        for (const auto& id : row["sentence"]) {
            // Sentences are keyed by the id written as text: id 12 is looked up under "12".
            lines.insert(sentence[std::to_string(id.get<int>())]["text"].get<std::string>());
        }
    }
    return lines;
}

// Reads the log afresh on each call, so it can be used while the app runs and shows what has been
// written by then. A file that cannot be opened gives no lines, and a line that is not whole JSON
// throws.
std::vector<json> LogLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// The messages the host sent after the first call of `method`, in order.
std::vector<std::string> MessagesAfter(const fs::path& log, const std::string& method,
                                       size_t nth = 0) {
    std::vector<std::string> messages;
    // `nth` counts from 0 over calls of `method` alone. With the log "A, x, y, B, z", asking for A
    // gives x and y, because the next call of whatever method ends the list. If there are too few
    // calls the result is empty.
    size_t seen = 0;
    bool after = false;
    for (const auto& line : LogLines(log)) {
        if (line.contains("method")) {
            if (after) break;
            // The counter moves only when the name matches, since && stops before `seen++`
            // otherwise.
            if (line["method"] == method && seen++ == nth) after = true;
        } else if (after) {
            messages.push_back(line["message"]);
        }
    }
    return messages;
}

// Written as 0xRRGGBB, which serves both as the background of the windows below her and as the
// backdrop in SaveCrop, so the pictures of both cases are comparable.
constexpr uint32_t kLight = 0xF6F8F9, kDark = 0x1E2228;

struct CompanionPoint {
    int x = 0, y = 0;
};

// How many alpha levels between clear and opaque the picture has, and whether every colour
// is premultiplied (no channel above its alpha).
std::pair<size_t, bool> AlphaAtEdges(cairo_surface_t* picture) {
    std::set<uint32_t> levels;
    bool premultiplied = true;
    const unsigned char* pixels = cairo_image_surface_get_data(picture);
    // The stride is in bytes and may be larger than four times the width, so rows are found
    // through the byte pointer before being read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
            const uint32_t a = row[x] >> 24;
            // Clear and opaque pixels are left out, so a hard-cut outline gives 0 levels however
            // many pixels it has.
            if (a > 0 && a < 255) levels.insert(a);
            // 0x801f5c57 passes because 1f, 5c and 57 are all at most 80. 0x803fb8af fails on b8.
            // A clear pixel has to be zero in its colours as well.
            for (int shift : {16, 8, 0})
                premultiplied = premultiplied && ((row[x] >> shift) & 0xff) <= a;
        }
    }
    return {levels.size(), premultiplied};
}

class DesktopCompanionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server) GTEST_SKIP() << "no Xvfb here";
        if (!kelto_test::ToolExists("xdotool")) GTEST_SKIP() << "no xdotool here";
        // The session-start entry is then written below the test's own directory and not into the
        // user's real configuration. It must be set before the app starts.
        setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Xvfb has no GPU: the app's window draws without a GL stand-in (llvmpipe).
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // Without this variable `shots` stays empty and Shot and SaveCrop do nothing, so the
        // checks never depend on pictures being written.
        shots = std::getenv("KELTO_DESKTOP_SHOTS") ? std::getenv("KELTO_DESKTOP_SHOTS") : "";
    }
    void TearDown() override {
        // Stop comes first so the app has let go of its windows before the ones below her are
        // destroyed. Both calls also work after a skip or after a test that already made them.
        Stop();
        DestroyBelow();
        unsetenv("XDG_CONFIG_HOME");
    }

    // A run of the app with the first run already done.
    void Start() {
        // These hold state for the whole process, and a test may start the app several times.
        // Clearing them leaves the files under `dir` as the way for anything to survive from one
        // run to the next, as a real restart would have it.
        Commons::EventBus::Reset();
        DeepLinks::Reset();
        GameInfo::Reset();
        engine::HostMessages::Reset();
        engine::Time::Reset();
        App::AppOptions options;
        options.dataDir = dir.Path().string();
        options.settings = (dir.Path() / "settings.json").string();
        options.server = "http://127.0.0.1:9";
        // The path is the same for each start within a test, and the message checks read the
        // host's calls and messages from there.
        options.hostLog = log().string();
        options.desktopCompanion = true;
        app = std::make_unique<App::KeltoApp>(options);
        app->Prepare();
        // Set after Prepare and before Build, so the app is built on a data directory that already
        // looks used.
        engine::Preferences::SetInt("IsFirst", 1);
        engine::Preferences::SetString("LastDayNoteTime", std::to_string(time(nullptr)));
        engine::Preferences::SetString("QinglanVoice", "0");
        engine::ShellOptions shellOptions;
        shellOptions.width = 360;
        shellOptions.height = 780;
        shell = std::make_unique<engine::Shell>(shellOptions);
        shell->OpenWindow();
        app->Build(*shell);
        // She comes out over some frames and not within Build. Waiting here lets tests use
        // Companion() at once; five seconds are 300 frames.
        ASSERT_TRUE(RunUntil([&] { return Companion() && Shown(Companion()->Handle()); }, 5))
            << "she did not come out";
    }
    void Stop() {
        kelto_test::PinLoadedLibraries();
        // The shell goes before the app, the reverse of the order Start made them in. Resetting an
        // empty pointer does nothing, so Stop may be called twice.
        shell.reset();
        app.reset();
    }

    // Null while she is not out, and another object after a restart, so ask again each time
    // instead of keeping the pointer. It goes through `shell`, so it may be called only between
    // Start and Stop.
    engine::CompanionWindow* Companion() const { return shell->GetCompanion(); }
    engine::DesktopHost& Host() const { return *dynamic_cast<engine::DesktopHost*>(app->Host()); }
    static bool Shown(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0; }
    fs::path log() const { return dir.Path() / "host.jsonl"; }

    template <typename F>
    bool RunUntil(F done, double seconds) {
        // The limit is counted in frames, 60 to the second: 0.5 gives 30. `done` is asked after
        // each frame, and false also comes back when the shell refuses to run another one.
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (!shell->RunWindowFrame()) return false;
            XSync(server.display(), False);
            if (done()) return true;
        }
        return false;
    }
    void Run(double seconds) {
        // The condition never holds, so all the frames are run; the result says nothing and is
        // dropped.
        RunUntil([] { return false; }, seconds);
    }
    // The centre of a canvas node on the screen, as "x y" for xdotool.
    std::string OnScreen(const std::string& path) {
        // Canvas units are scaled by window pixels per canvas width, then the window's position is
        // added. The text is right just for this moment: after a drag, a zoom or a sway it has to
        // be asked for again.
        const auto r = engine::ResolveNodePath(shell->GetCanvas(), path).WorldRect();
        const float toPixels = float(Companion()->PixelWidth()) / engine::ui::Canvas::kWidth;
        const auto at = Companion()->Position();
        return std::to_string(at.x + int((r.x + r.width / 2) * toPixels)) + " " +
               std::to_string(at.y + int((r.y + r.height / 2) * toPixels));
    }
    // Drags her by the body with a real mouse, in four steps of (dx, dy) pixels.
    void DragHer(int dx, int dy) {
        // The starting point is read once, because her body moves along with the pointer. Later
        // points are counted from it, so (-60, -20) ends at (-240, -80) after the fourth step.
        std::istringstream body(OnScreen("Character/Body"));
        int x = 0, y = 0;
        body >> x >> y;
        ASSERT_TRUE(
            Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1"));
        // Frames between the xdotool calls let the app handle the press before the first move, and
        // each move by itself.
        Run(0.1);
        for (int step = 1; step <= 4; ++step) {
            Xdotool("mousemove " + std::to_string(x + dx * step) + " " +
                    std::to_string(y + dy * step));
            Run(0.05);
        }
        ASSERT_TRUE(Xdotool("mouseup 1"));
    }
    std::string Bubble() { return VisibleText(shell->GetCanvas().Root(), "TalkView"); }
    std::string Toasts() { return VisibleText(shell->GetCanvas().Root(), "MessageView"); }
    // Waits until she is quiet (her greeting said), so a tap gets its own answer.
    void WaitQuiet() {
        // The bubble is also empty before the greeting begins, so emptiness alone would end the
        // wait too early; the four seconds, counted from the clock's reset in Start, cover that. A
        // timeout is not reported here.
        RunUntil([&] { return Bubble().empty() && engine::Time::Seconds() > 4; }, 25);
        Run(0.5);
    }
    // Someone else's window under where she stands, so the screen shows what is behind her.
    void MakeWindowBelow() {
        Display* d = server.display();
        below = XCreateSimpleWindow(d, DefaultRootWindow(d), 700, 250, 560, 520, 0, 0, 0xF6F8F9);
        // Mapped before drawing, since what is drawn into an unmapped window is lost.
        XMapWindow(d, below);
        XLowerWindow(d, below);
        GC gc = XCreateGC(d, below, 0, nullptr);
        XSetForeground(d, gc, 0x3FB8AF);
        XFillRectangle(d, below, gc, 0, 0, 560, 36);
        XSetForeground(d, gc, 0xDDDDDD);
        // Grey bars like lines of text, of uneven length: 380 pixels wide at y = 60 and 290 at y =
        // 88, where y % 5 is 3.
        for (int y = 60; y < 520; y += 28)
            XFillRectangle(d, below, gc, 24, y, 380 - (y % 5) * 30, 12);
        XFreeGC(d, gc);
        XSync(d, False);
    }
    // Someone else's windows under her, a light one under her left half and a dark one under
    // her right, so the screen shows her edges over both.
    void MakeLightAndDarkBelow() {
        Display* d = server.display();
        // Her place and outline are read here, so this must run after Start. With the window at x
        // = 700 and her outline from 100, 200 wide, the light window spans 740 to 900 and the dark
        // one 900 to 1060.
        const auto at = Companion()->Position();
        const auto b = Companion()->Shape().Bounds();
        const int x = at.x + b.x - 60, middle = at.x + b.x + b.width / 2;
        // Held at the screen's top when she stands close to it, and the height then runs down to
        // the screen's bottom.
        const int y = std::max(0, at.y + b.y - 60), height = DisplayHeight(d, 0) - y;
        below = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(middle - x),
                                    unsigned(height), 0, 0, kLight);
        belowDark = XCreateSimpleWindow(d, DefaultRootWindow(d), middle, y,
                                        unsigned(b.width / 2 + 60), unsigned(height), 0, 0, kDark);
        for (::Window w : {below, belowDark}) {
            XMapWindow(d, w);
            XLowerWindow(d, w);
        }
        XSync(d, False);
    }
    void DestroyBelow() {
        for (::Window* w : {&below, &belowDark}) {
            if (*w && server) XDestroyWindow(server.display(), *w);
            *w = 0;
        }
    }
    // Where the row through her head's middle leaves her outline, left and right, in the
    // window's pixels from row `top` down.
    std::pair<CompanionPoint, CompanionPoint> HeadEdges(const std::vector<XRectangle>& input,
                                                        int top) {
        const auto r = engine::ResolveNodePath(shell->GetCanvas(), "Character/Head").WorldRect();
        const float toPixels = float(Companion()->PixelWidth()) / engine::ui::Canvas::kWidth;
        // Starting at the head's centre, the search steps outwards while the next pixel still
        // belongs to the input shape, so it ends at the first gap or at the window's border.
        const int y = int((r.y + r.height / 2) * toPixels);
        int left = int((r.x + r.width / 2) * toPixels), right = left;
        while (left > 0 && kelto_test::InShape(input, left - 1, y)) --left;
        while (right + 1 < Companion()->PixelWidth() && kelto_test::InShape(input, right + 1, y))
            ++right;
        // Rows are counted from `top` because the picture starts there: window row 90 with `top`
        // 30 becomes row 60. Columns need no shift.
        return {{left, y - top}, {right, y - top}};
    }
    // `crop` of the picture over a plain colour, as a compositor shows it, `zoom` times as big.
    void SaveCrop(cairo_surface_t* picture, uint32_t backdrop, const SDL_Rect& crop, int zoom,
                  const std::string& name) {
        if (shots.empty()) return;
        fs::create_directories(shots);
        // The result is opaque, because the picture's alpha is used up when it is blended over the
        // backdrop.
        const engine::SurfacePtr out(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, crop.w * zoom, crop.h * zoom));
        const engine::ContextPtr cr(cairo_create(out.get()));
        cairo_set_source_rgb(cr.get(), ((backdrop >> 16) & 0xff) / 255.0,
                             ((backdrop >> 8) & 0xff) / 255.0, (backdrop & 0xff) / 255.0);
        cairo_paint(cr.get());
        // Scaling comes before the source is set, so the crop's offset below is given in picture
        // pixels and not in enlarged ones.
        cairo_scale(cr.get(), zoom, zoom);
        cairo_set_source_surface(cr.get(), picture, -crop.x, -crop.y);
        // The filter belongs to the current source pattern, so it has to be set after the source.
        // Nearest keeps each pixel a hard-edged block instead of blurring the edge the picture is
        // meant to show.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
        cairo_paint(cr.get());
        cairo_surface_write_to_png(out.get(), (fs::path(shots) / (name + ".png")).c_str());
    }
    void Shot(const std::string& name) {
        if (shots.empty()) return;
        fs::create_directories(shots);
        kelto_test::ScreenShot(server.display(), fs::path(shots) / (name + ".png"));
    }

    // Members are destroyed in reverse order, so the X server and the temporary directory outlast
    // the app and the shell that use them.
    kelto_test::XServer server;
    kelto::testing::TempDir dir;
    std::unique_ptr<App::KeltoApp> app;
    std::unique_ptr<engine::Shell> shell;
    ::Window below = 0;
    ::Window belowDark = 0;
    std::string shots;
};

TEST_F(DesktopCompanionTest, ComesOutAndGoesBackToTheWindowAsTheWallpaperDoes) {
    Start();
    EXPECT_EQ(MessagesAfter(log(), "SsetLivePaper"),
              (std::vector<std::string>{"OnLWPopened", "hideHomeUI"}));
    EXPECT_FALSE(shell->GetWindow()->IsShowing()) << "the app's window hides while she is out";
    Run(0.3);
    EXPECT_NE(Toasts().find("青岚:壁纸已开启"), std::string::npos);
    // Nothing but her: the window's shape is her outline, far smaller than the window.
    const auto bounds = Companion()->Shape().Bounds();
    EXPECT_LT(bounds.width * 2, Companion()->PixelWidth());

    // Her menu, first line: back to the app.
    ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Body") + " click 3"));
    // Button 3, the right one, opens her menu; the menu appears some frames later, hence the wait.
    ASSERT_TRUE(RunUntil([&] { return Companion()->Menu() != nullptr; }, 2));
    const SDL_Rect open = Companion()->Menu()->LineRect(0);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(open.x + open.w / 2) + " " +
                        std::to_string(open.y + open.h / 2) + " click 1"));
    ASSERT_TRUE(RunUntil([&] { return !Companion(); }, 2));
    // Still two: the messages of her going back follow a different call, where MessagesAfter
    // stops.
    EXPECT_EQ(MessagesAfter(log(), "SsetLivePaper").size(), 2u);
    std::vector<std::string> closing;
    for (const auto& line : LogLines(log())) {
        if (line.contains("message")) closing.push_back(line["message"]);
    }
    // Two messages from coming out and two from going back. The check also makes sure that
    // `closing.end() - 2` below stays inside the vector.
    ASSERT_GE(closing.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(closing.end() - 2, closing.end()),
              (std::vector<std::string>{"showHomeUI", "OnLWPclosed"}));
    Run(0.3);
    EXPECT_NE(Toasts().find("青岚:壁纸已关闭"), std::string::npos);
    EXPECT_TRUE(shell->GetWindow()->IsShowing()) << "the app's window is back";
    EXPECT_TRUE(engine::ResolveNodePath(shell->GetCanvas(), "LivepaperBtn").Visible());

    // The home page's button brings her out again.
    auto& button = engine::ResolveNodePath(shell->GetCanvas(), "LivepaperBtn");
    const auto at = button.WorldRect().Center();
    // The press goes straight to the canvas, so the place of the app's window on the screen does
    // not matter.
    shell->GetCanvas().Events().PointerDown(at);
    shell->GetCanvas().Events().PointerUp(at);
    ASSERT_TRUE(RunUntil([&] { return Companion() != nullptr; }, 2));
    // `nth` 1 is the second call, the one the button made; the first belongs to the start.
    EXPECT_EQ(MessagesAfter(log(), "SsetLivePaper", 1),
              (std::vector<std::string>{"OnLWPopened", "hideHomeUI"}));
}

TEST_F(DesktopCompanionTest, TapOnHerHeadIsAnsweredWithAHeadLineInHerBubble) {
    MakeWindowBelow();
    Start();
    // Without this the greeting could already fill the bubble and be taken for the answer to the
    // tap.
    WaitQuiet();
    Shot("desktop-companion");
    const auto before = kelto_test::ShapeRects(
        server.display(), engine::X11Window::WindowId(Companion()->Handle()), ShapeBounding);
    ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Head") + " click 1"));
    ASSERT_TRUE(RunUntil([&] { return !Bubble().empty(); }, 3)) << "no answer";
    Run(1.0);  // the bubble grows in
    const auto lines = HeadLines();
    // The joined text must equal a table line exactly, so the bubble must hold nothing but that
    // line.
    EXPECT_TRUE(lines.count(Bubble())) << "not a head line: " << Bubble();
    const auto after = kelto_test::ShapeRects(
        server.display(), engine::X11Window::WindowId(Companion()->Handle()), ShapeBounding);
    // Where the bubble stands: outside her shape before it, inside once it shows. (How many
    // rectangles the shape has changes with every sway of her hair, so it says nothing.)
    const auto bubble = engine::ResolveNodePath(shell->GetCanvas(), "TalkView").WorldRect();
    const float toPixels = float(Companion()->PixelWidth()) / engine::ui::Canvas::kWidth;
    // The bubble's place is known only once it shows, yet it is also looked up in the shape read
    // earlier. That works because she neither moves nor changes size in between. With no
    // compositor selection held, the bounding shape is her outline.
    const int bx = int((bubble.x + bubble.width / 2) * toPixels);
    const int by = int((bubble.y + bubble.height / 2) * toPixels);
    EXPECT_FALSE(kelto_test::InShape(before, bx, by)) << "the shape held the bubble before it";
    EXPECT_TRUE(kelto_test::InShape(after, bx, by)) << "the bubble is part of her shape";
    // Move the pointer off her so the picture shows her looking at it.
    Xdotool("mousemove 760 300");
    Run(0.5);
    Shot("desktop-companion-speaking");
    ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Body") + " click 3"));
    ASSERT_TRUE(RunUntil([&] { return Companion()->Menu() != nullptr; }, 2));
    Run(0.2);
    Shot("desktop-companion-menu");
}

// Nothing of the app lies on her: the start's toast rises above her, and her bubble stays inside
// the screen while she stands at its right edge, partly past it.
TEST_F(DesktopCompanionTest, HerToastAndBubbleKeepOffHerAndOnTheScreen) {
    Start();
    Run(0.3);
    ASSERT_FALSE(Toasts().empty()) << "no toast at the start";
    auto& canvas = shell->GetCanvas();
    const auto toast = engine::ResolveNodePath(canvas, "MessageView").WorldRect();
    // Above the band she stands in, head to shoes.
    EXPECT_FALSE(toast.Overlaps(engine::ResolveNodePath(canvas, "Character").WorldRect()));

    WaitQuiet();
    // Four steps of 25 make 100 pixels to the right.
    DragHer(25, 0);
    Run(0.5);
    const int screenWidth = DisplayWidth(server.display(), DefaultScreen(server.display()));
    const auto at = Companion()->Position();
    // A precondition of the checks below: if the window did not reach past the screen's edge, a
    // bubble that ignores the edge would pass as well.
    ASSERT_GT(at.x + Companion()->PixelWidth(), screenWidth) << "her window is on the screen";
    ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Head") + " click 1"));
    ASSERT_TRUE(RunUntil([&] { return !Bubble().empty(); }, 3)) << "no answer";
    // The bubble grows in, so its edges are measured at full size.
    Run(1.0);
    Shot("desktop-companion-at-the-edge");
    const auto bubble = engine::ResolveNodePath(canvas, "TalkView").WorldRect();
    const float toPixels = float(Companion()->PixelWidth()) / engine::ui::Canvas::kWidth;
    EXPECT_GE(at.x + bubble.x * toPixels, 0);
    EXPECT_LE(at.x + (bubble.x + bubble.width) * toPixels, screenWidth);
}

TEST_F(DesktopCompanionTest, DraggedSheStaysThereAcrossARestart) {
    Start();
    const auto from = Companion()->Position();
    DragHer(-60, -20);
    Run(0.2);
    const auto to = Companion()->Position();
    // Four steps of -60 and -20. The equality is exact, so the pixels moved before the press is
    // recognised as a drag must not be lost.
    EXPECT_EQ(to.x, from.x - 240);
    EXPECT_EQ(to.y, from.y - 80);
    // The test did not wait for quiet, so her greeting may be showing. A bubble is therefore
    // allowed, as long as it is no head line.
    EXPECT_TRUE(Bubble().empty() || !HeadLines().count(Bubble())) << "a drag is no tap";

    Stop();
    // A new app and shell on the same directory: she can know the position only from what the
    // first run saved.
    Start();
    EXPECT_EQ(Companion()->Position().x, to.x);
    EXPECT_EQ(Companion()->Position().y, to.y);
}

// At first her bubble's text reads on the desktop; a size the user picked with Ctrl + wheel is
// the one she comes back in.
TEST_F(DesktopCompanionTest, HerBubbleReadsAtTheFirstSizeAndAPickedSizeIsKept) {
    Start();
    const auto pixels = [&](float canvasUnits) {
        return canvasUnits * float(Companion()->PixelWidth()) / engine::ui::Canvas::kWidth;
    };
    // No wait for quiet is needed here. Whichever line fills the bubble will do, since just the
    // size of its text is measured.
    ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Head") + " click 1"));
    ASSERT_TRUE(RunUntil([&] { return !Bubble().empty(); }, 3)) << "no answer";
    const auto* text =
        engine::ResolveNodePath(shell->GetCanvas(), "TalkView/Content").Get<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_GE(pixels(text->Style().size), 14.0f) << "her bubble's text in pixels on the screen";

    const int first = Companion()->PixelWidth();
    // Wheel down with Ctrl makes her smaller. Ctrl is released within the same command so that it
    // does not stay held for later input.
    ASSERT_TRUE(
        Xdotool("mousemove " + OnScreen("Character/Body") + " keydown ctrl click 5 keyup ctrl"));
    ASSERT_TRUE(RunUntil([&] { return Companion()->PixelWidth() < first; }, 2));
    // Read after the change has shown, and compared exactly after the restart: the size must come
    // back as picked, not as the first size.
    const int picked = Companion()->PixelWidth();
    Stop();
    Start();
    EXPECT_EQ(Companion()->PixelWidth(), picked);
}

// Over a light and a dark window of someone else's, with a compositor announced and without:
// with one her window holds her alpha (edges fading over many levels, every pixel premultiplied
// as a compositor takes it) and only the input is cut; without one her outline cuts her out.
TEST_F(DesktopCompanionTest, HerEdgesAreSmoothWhereACompositorRuns) {
    Display* d = server.display();
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "with a compositor" : "without one");
        std::optional<kelto_test::CompositorSelection> compositor;
        // Taken before Start, because her window's depth is settled when it is created. Being
        // local to the pass, the selection is given up after Stop at its end.
        if (composited) compositor.emplace(d);
        Start();
        MakeLightAndDarkBelow();
        Run(0.5);
        const ::Window w = ::Window(engine::X11Window::WindowId(Companion()->Handle()));
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(d, w, &attributes));
        EXPECT_EQ(attributes.depth, composited ? 32 : 24);
        EXPECT_EQ(kelto_test::BoundingShaped(d, w), !composited);
        const auto input = kelto_test::ShapeRects(d, w, ShapeInput);
        const auto b = Companion()->Shape().Bounds();
        EXPECT_TRUE(kelto_test::InShape(input, b.x + b.width / 2, b.y + b.height / 2));
        EXPECT_FALSE(kelto_test::InShape(input, 2, attributes.height - 2)) << "beside her";

        const auto at = Companion()->Position();
        // With her window at y = -40 the first 40 rows lie above the screen; `top` is then 40 and
        // `visible` is 40 rows shorter.
        const int top = std::max(0, -at.y);  // on a short screen her window's top is off it
        const SDL_Rect visible{0, 0, attributes.width, attributes.height - top};
        const auto [left, right] = HeadEdges(input, top);
        const auto around = [](CompanionPoint p) { return SDL_Rect{p.x - 24, p.y - 24, 48, 48}; };
        if (composited) {
            const auto picture = kelto_test::WindowPicture(d, w, 0, top, visible.w, visible.h);
            const auto [levels, premultiplied] = AlphaAtEdges(picture.get());
            // Counts distinct values strictly between clear and opaque, so a few stray
            // half-covered pixels would not be enough.
            EXPECT_GT(levels, 16u) << "alpha levels at her edges: a hard cut has none";
            EXPECT_TRUE(premultiplied) << "a colour above its alpha glows on a compositor";
            SaveCrop(picture.get(), kLight, visible, 1, "composited-over-light");
            SaveCrop(picture.get(), kDark, visible, 1, "composited-over-dark");
            // 48 by 48 pixels around the edge, enlarged to 384 by 384. The left edge is shown over
            // light and the right one over dark, matching the windows placed below her.
            SaveCrop(picture.get(), kLight, around(left), 8, "composited-edge-over-light");
            SaveCrop(picture.get(), kDark, around(right), 8, "composited-edge-over-dark");
        } else {
            Shot("shaped-over-light-and-dark");
            // Here the outline is cut by the server, so how she looks against the windows below
            // can be seen on the screen itself and not in her window's own pixels.
            const auto screen = kelto_test::WindowPicture(d, DefaultRootWindow(d), 0, 0,
                                                          DisplayWidth(d, 0), DisplayHeight(d, 0));
            const auto onScreen = [&](CompanionPoint p) {
                // Puts back the `top` that HeadEdges took off: with the window at y = -40 and
                // `top` 40, picture row 60 is screen row 60.
                return around({at.x + p.x, at.y + top + p.y});
            };
            SaveCrop(screen.get(), 0, onScreen(left), 8, "shaped-edge-over-light");
            SaveCrop(screen.get(), 0, onScreen(right), 8, "shaped-edge-over-dark");
        }
        // The next pass needs a window made anew, and `below` and `belowDark` must be free before
        // they are given new windows.
        Stop();
        DestroyBelow();
    }
}

TEST_F(DesktopCompanionTest, MenuMutesAndPutsHerIntoTheSessionStart) {
    Start();
    const auto pick = [&](const std::string& text) {
        ASSERT_TRUE(Xdotool("mousemove " + OnScreen("Character/Body") + " click 3"));
        ASSERT_TRUE(RunUntil([&] { return Companion()->Menu() != nullptr; }, 2));
        // The line is found by its text in the host's list and clicked by its index, so the open
        // menu must show the lines in the same order. The text changes with the state, which is
        // why undoing a choice asks for another wording.
        auto lines = Host().CompanionMenu();
        size_t index = 0;
        while (index < lines.size() && lines[index].text != text) ++index;
        ASSERT_LT(index, lines.size()) << text;
        const SDL_Rect r = Companion()->Menu()->LineRect(index);
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(r.x + r.w / 2) + " " +
                            std::to_string(r.y + r.h / 2) + " click 1"));
        ASSERT_TRUE(RunUntil([&] { return Companion()->Menu() == nullptr; }, 2));
        Run(0.1);
    };
    pick("静音");
    EXPECT_TRUE(Host().CompanionMuted());
    pick("取消静音");
    EXPECT_FALSE(Host().CompanionMuted());
    std::vector<std::string> audio;
    for (const auto& line : LogLines(log())) {
        // Lines that record calls carry no message, and the default keeps them from matching or
        // throwing.
        if (line.value("message", "") == "setQinglanAudio") audio.push_back(line["text"]);
    }
    EXPECT_EQ(audio, (std::vector<std::string>{"", "1"})) << "empty mutes, anything else restores";

    const fs::path entry = dir.Path() / "config" / "autostart" / "kelto.desktop";
    pick("开机时出现");
    ASSERT_TRUE(fs::exists(entry));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The space before and the line break after make sure the option is a separate word and the
    // last one on its line.
    EXPECT_NE(text.find(" --desktop-companion\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Exec=/"), std::string::npos) << "the program by its full path";
    // The tick is now part of the line's text, so finding it shows that the menu knows the entry
    // exists. Picking it again removes the file.
    pick("开机时出现 ✓");
    EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
}  // namespace KeltoProject
