/*
 * Checks which saved window places are accepted, and that a window's size survives a trip through
 * the preferences. The table test hands places and made-up screens straight to
 * WindowPlace::Checked. The fixture tests open a real Shell on SDL's dummy drivers instead, and
 * share the process-wide Preferences store, which is pointed at a temporary file before each test.
 */
#include "engine/shell/WindowPlace.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "engine/base/Preferences.h"
#include "engine/shell/Shell.h"
#include "engine/shell/Window.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// A 1920 x 1080 screen with a panel along its top, and a 1280 x 1024 one to its right.
const std::vector<SDL_Rect> kDisplays{{0, 32, 1920, 1048}, {1920, 0, 1280, 1024}};

TEST(WindowPlaceTest, ARememberedPlaceIsKeptOnlyWhereTheWindowCanStillBeFoundAndGrabbed) {
    // Whole keeps position and size, SizeOnly keeps the size with placed false, and Nothing is an
    // empty optional.
    enum class Kept { Whole, SizeOnly, Nothing };
    struct Case {
        const char* what;
        WindowPlace saved;
        Kept kept;
    };
    // The rows turn on how much of the window lies on a screen. At x = -370 a 480 wide window
    // still shows 110 pixels, but at 3190 only 10 are left before the right screen ends at 3200. A
    // top edge at 1070 has just 10 rows above the first screen's bottom at 1080. INT_MAX - 10 plus
    // a width of 480 does not fit in an int, so the check must not form that edge in int.
    const Case cases[] = {
        {"on the first screen", {100, 100, 480, 1000}, Kept::Whole},
        {"on the second screen", {2000, 10, 480, 1000}, Kept::Whole},
        {"astride both, top edge on them", {1700, 40, 480, 900}, Kept::Whole},
        {"mostly off the left edge, still grabbable", {-370, 100, 480, 900}, Kept::Whole},
        {"under the panel", {100, 0, 480, 1000}, Kept::SizeOnly},
        {"left of every screen", {-2000, 100, 480, 1000}, Kept::SizeOnly},
        {"right of every screen", {3200, 100, 480, 900}, Kept::SizeOnly},
        {"top edge below the screens", {100, 1070, 480, 900}, Kept::SizeOnly},
        {"only a sliver on a screen", {1850, 40, 480, 900}, Kept::Whole},
        {"a few pixels on a screen", {3190, 40, 480, 900}, Kept::SizeOnly},
        {"far out of range", {INT_MAX - 10, INT_MAX - 10, 480, 900}, Kept::SizeOnly},
        {"under the minimum", {100, 100, 100, 900}, Kept::Nothing},
        {"no size", {100, 100, 0, 0}, Kept::Nothing},
        {"negative size", {100, 100, -480, -1000}, Kept::Nothing},
        {"larger than every screen", {0, 40, 4000, 1000}, Kept::Nothing},
        {"absurdly large", {0, 40, INT_MAX, INT_MAX}, Kept::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto place = WindowPlace::Checked(c.saved, kDisplays, Window::kMinimumWidth,
                                                Window::kMinimumHeight);
        ASSERT_EQ(place.has_value(), c.kept != Kept::Nothing);
        if (!place) continue;
        EXPECT_EQ(place->width, c.saved.width);
        EXPECT_EQ(place->height, c.saved.height);
        EXPECT_EQ(place->placed, c.kept == Kept::Whole);
    }
    // 480 x 900 clears the minimum passed here, so the empty screen list alone is what rejects it.
    EXPECT_FALSE(WindowPlace::Checked({100, 100, 480, 900}, {}, 296, 640));
}

// The shell opens the window where the preferences say, and writes there where it went.
class RememberedWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { Preferences::Open(dir.Path() / "prefs.json"); }
    // TearDown runs before the members are destroyed, so dir still exists while the store moves
    // off this test's file.
    void TearDown() override { Preferences::Open(dir.Path() / "none.json"); }

    std::unique_ptr<Shell> Open(bool remember) {
        ShellOptions options;
        options.rememberWindow = remember;
        auto shell = std::make_unique<Shell>(options);
        shell->OpenWindow();
        return shell;
    }
    static SDL_Point SizeOf(const Shell& shell) {
        SDL_Point size{};
        SDL_GetWindowSize(shell.GetWindow()->Handle(), &size.x, &size.y);
        return size;
    }

    // Members are built before SetUp and the test body, so the drivers are chosen before a Shell
    // opens a window.
    kelto::testing::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    kelto::testing::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    kelto::testing::TempDir dir;
};

TEST_F(RememberedWindowTest, TheSizeGoesToThePreferencesInOneKeyAndComesBack) {
    SDL_Point first{};
    {
        auto shell = Open(true);
        first = SizeOf(*shell);
        SDL_SetWindowSize(shell->GetWindow()->Handle(), 400, 700);
        // The resize arrives as an SDL event, so it is polled before the place is flushed to the
        // preferences.
        shell->GetWindow()->PollEvents();
        shell->GetWindow()->FlushPlace();
    }
    const std::string saved = Preferences::GetString("WindowPlace");
    // The leading space keeps a width such as 1400 from matching; the position before it is left
    // open.
    EXPECT_NE(saved.find(" 400 700 0"), std::string::npos) << saved;
    // Read back from the file, as on the next start.
    Preferences::Open(dir.Path() / "prefs.json");
    {
        auto shell = Open(true);
        EXPECT_EQ(SizeOf(*shell).x, 400);
        EXPECT_EQ(SizeOf(*shell).y, 700);
    }
    // Without the ask, nothing is read or written.
    {
        auto shell = Open(false);
        EXPECT_EQ(SizeOf(*shell).x, first.x);
        SDL_SetWindowSize(shell->GetWindow()->Handle(), 500, 700);
        shell->GetWindow()->PollEvents();
        shell->GetWindow()->FlushPlace();
    }
    EXPECT_EQ(Preferences::GetString("WindowPlace"), saved);
}

TEST_F(RememberedWindowTest, NonsenseInThePreferencesOpensTheDefaultWindow) {
    // The temporary Shell lives until the end of the full expression, so its window is still open
    // while it is measured.
    const SDL_Point standard = SizeOf(*Open(false));
    // Some texts are malformed: too few numbers, trailing words, a letter inside a number. Others
    // parse but hold an unusable size, such as 10 x 10.
    for (const char* text : {"", "abc", "1 2 400", "1 2 400 700 0 more", "0 0 10 10 0",
                             "0 0 400 99999 0", "1 2 4x0 700 0"}) {
        SCOPED_TRACE(text);
        Preferences::SetString("WindowPlace", text);
        const SDL_Point size = SizeOf(*Open(true));
        EXPECT_EQ(size.x, standard.x);
        EXPECT_EQ(size.y, standard.y);
    }
}

}  // namespace
}  // namespace engine
