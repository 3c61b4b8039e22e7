#include "engine/shell/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestScene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
namespace {

// SDL's dummy video driver: a real window object without a screen.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = std::make_unique<Window>(540, 1170);
        page.Build(canvas);
        window->Attach(canvas);
        canvas.Events().OnKey = [this](ui::Key k) { keys.push_back(k); };
    }

    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }

    ui::Canvas canvas{2340};
    testing::TestPage page;
    std::unique_ptr<Window> window;
    std::vector<ui::Key> keys;
};

TEST_F(WindowTest, MouseIsTheFingerInCanvasUnits) {
    EXPECT_EQ(window->PixelWidth(), 540);
    // The button is in the middle: window (270, 585) is canvas (540, 1170).
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 585);
    Mouse(SDL_MOUSEBUTTONUP, 272, 586);
    window->PollEvents();
    EXPECT_EQ(page.clicks, 1);
    EXPECT_NEAR(canvas.Events().LastPosition().x, 544, 0.01);
    // Motion without a pressed button is no touch: it only moves the pointer.
    Mouse(SDL_MOUSEMOTION, 10, 10);
    window->PollEvents();
    EXPECT_EQ(page.clicks, 1);
    EXPECT_FALSE(canvas.Events().PointerIsDown());
    EXPECT_NEAR(canvas.Events().LastPosition().x, 20, 0.01);

    // A press that moves away is a drag, not a click.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 585);
    Mouse(SDL_MOUSEMOTION, 270, 400);
    Mouse(SDL_MOUSEBUTTONUP, 270, 400);
    window->PollEvents();
    EXPECT_EQ(page.clicks, 1);
}

// The right button is no touch: where it comes up, the secondary click, and no tap.
TEST_F(WindowTest, TheRightButtonIsASecondaryClick) {
    std::vector<ui::Vec2> secondary;
    page.button->OnSecondaryClick([&](ui::PointerEvent& ev) { secondary.push_back(ev.position); });
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 585, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 271, 585, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT);  // off the button: nobody's
    window->PollEvents();
    ASSERT_EQ(secondary.size(), 1u);
    EXPECT_NEAR(secondary[0].x, 542, 0.01);
    EXPECT_NEAR(secondary[0].y, 1170, 0.01);
    EXPECT_EQ(page.clicks, 0);
    EXPECT_FALSE(canvas.Events().PointerIsDown());
}

// The wheel turns what is under the pointer: a notch is 120 canvas units, a touchpad's fine
// step its fraction, down brings the list's end nearer, and a flipped wheel is the other way.
TEST_F(WindowTest, TheWheelScrollsWhatIsUnderThePointer) {
    std::vector<ui::Vec2> got;
    ui::Vec2 where;
    page.page->Find("List")->Raycast(true).OnScroll([&](ui::PointerEvent& ev) {
        got.push_back(ev.scroll);
        where = ev.position;
    });
    struct Case {
        const char* what;
        float x, y;  // SDL's precise amounts
        Uint32 direction;
        ui::Vec2 expected;
    };
    const Case cases[] = {
        {"a notch down", 0, -1, SDL_MOUSEWHEEL_NORMAL, {0, 120}},
        {"a notch up", 0, 1, SDL_MOUSEWHEEL_NORMAL, {0, -120}},
        {"a touchpad's fine step", 0, -0.25f, SDL_MOUSEWHEEL_NORMAL, {0, 30}},
        {"a flipped wheel", 0, -1, SDL_MOUSEWHEEL_FLIPPED, {0, -120}},
        {"sideways", 1, 0, SDL_MOUSEWHEEL_NORMAL, {120, 0}},
    };
    for (const Case& c : cases) {
        got.clear();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = c.x;
        e.wheel.preciseY = c.y;
        e.wheel.x = int(c.x);
        e.wheel.y = int(c.y);
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 270;
        e.wheel.mouseY = 1100;  // over the list at the bottom
        SDL_PushEvent(&e);
        window->PollEvents();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(got[0].x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got[0].y, c.expected.y) << c.what;
        EXPECT_NEAR(where.x, 540, 0.01) << c.what;
        EXPECT_NEAR(where.y, 2200, 0.01) << c.what;
    }
}

// A resting mouse over a button makes the pointer a hand; off it, and while pressing, it is
// the arrow.
TEST_F(WindowTest, ThePointerIsAHandOverAButton) {
    Mouse(SDL_MOUSEMOTION, 270, 585);
    window->PollEvents();
    EXPECT_TRUE(window->PointerIsHand());
    EXPECT_EQ(canvas.Events().HoveredClickable(), page.button);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 585);
    window->PollEvents();
    EXPECT_FALSE(window->PointerIsHand()) << "pressing";
    Mouse(SDL_MOUSEBUTTONUP, 270, 585);
    window->PollEvents();
    EXPECT_TRUE(window->PointerIsHand()) << "the mouse is still over it after the click";
    EXPECT_EQ(page.clicks, 1);
    Mouse(SDL_MOUSEMOTION, 20, 100);
    window->PollEvents();
    EXPECT_FALSE(window->PointerIsHand());
    EXPECT_EQ(page.clicks, 1);
}

TEST_F(WindowTest, AWindowOfAnyShapeShowsTheCanvasWholeAndMapsThePointerThroughTheBands) {
    // 1000 x 700: a 323 x 700 canvas in the middle, bands left and right.
    window = std::make_unique<Window>(1000, 700);
    window->Attach(canvas);
    EXPECT_EQ(window->PixelHeight(), 700);
    EXPECT_NEAR(window->PixelWidth(), 700 * 1080 / 2340, 1);
    const int left = (1000 - window->PixelWidth()) / 2;

    // The window's middle is the canvas's middle, where the button is.
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 350);
    Mouse(SDL_MOUSEBUTTONUP, 500, 350);
    window->PollEvents();
    EXPECT_EQ(page.clicks, 1);
    EXPECT_NEAR(canvas.Events().LastPosition().x, 540, 3);
    EXPECT_NEAR(canvas.Events().LastPosition().y, 1170, 3);
    // The canvas's left edge, and a press in the band beside it, which is off the canvas.
    Mouse(SDL_MOUSEBUTTONDOWN, left, 0);
    Mouse(SDL_MOUSEBUTTONUP, left, 0);
    window->PollEvents();
    EXPECT_NEAR(canvas.Events().LastPosition().x, 0, 4);
    EXPECT_NEAR(canvas.Events().LastPosition().y, 0, 4);
    Mouse(SDL_MOUSEBUTTONDOWN, left / 2, 350);
    Mouse(SDL_MOUSEBUTTONUP, left / 2, 350);
    window->PollEvents();
    EXPECT_LT(canvas.Events().LastPosition().x, 0);
    EXPECT_EQ(page.clicks, 1);

    // The frame lands in the middle; the bands take the colour of the page's edges (red here,
    // the inside is grey).
    Texture frame(window->PixelWidth(), window->PixelHeight());
    std::fill_n(frame.Pixels(), size_t(frame.Width()) * frame.Height(), 0xfff6f8f9u);
    frame.Pixels()[size_t(350) * frame.Width() + frame.Width() / 2] = 0xff3fb8afu;
    for (int y = 0; y < frame.Height(); ++y) {
        frame.Pixels()[size_t(y) * frame.Width()] = 0xffff0000u;
        frame.Pixels()[size_t(y + 1) * frame.Width() - 1] = 0xffff0000u;
    }
    window->Present(frame);
    SDL_Surface* surface = SDL_GetWindowSurface(window->Handle());
    ASSERT_NE(surface, nullptr);
    const auto at = [surface](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        Uint32 p = 0;
        std::memcpy(&p, row + size_t(x) * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        SDL_GetRGB(p, surface->format, &r, &g, &b);
        return Uint32(0xff000000u | r << 16 | g << 8 | b);
    };
    EXPECT_EQ(at(left + frame.Width() / 2, 350), 0xff3fb8afu);
    EXPECT_EQ(at(5, 10), 0xffff0000u);
    EXPECT_EQ(at(995, 690), 0xffff0000u);
    EXPECT_EQ(at(left + 1, 10), 0xfff6f8f9u);

    // Made tall and narrow, the bands go above and below.
    SDL_SetWindowSize(window->Handle(), 700, 2000);
    window->PollEvents();
    EXPECT_EQ(window->PixelWidth(), 700);
    EXPECT_NEAR(window->PixelHeight(), 700 * 2340 / 1080, 1);
}

TEST_F(WindowTest, EscapeAndBackspaceAreTheBackKey) {
    Key(SDLK_ESCAPE);
    Key(SDLK_BACKSPACE);
    Key(SDLK_F5);
    Key(SDLK_INSERT);  // not a key the app handles
    window->PollEvents();
    EXPECT_EQ(keys, (std::vector<ui::Key>{ui::Key::Back, ui::Key::Back, ui::Key::F5}));
}

// The desktop's keys: scrolling, Tab, Delete, and Ctrl and Shift with them. A held scroll key
// repeats; any other held key counts once.
TEST_F(WindowTest, DesktopKeysCarryTheirModifiers) {
    Key(SDLK_PAGEUP);
    Key(SDLK_PAGEDOWN);
    Key(SDLK_HOME);
    Key(SDLK_END);
    Key(SDLK_DELETE);
    Key(SDLK_TAB, KMOD_LSHIFT);
    Key(SDLK_n, KMOD_RCTRL);
    Key(SDLK_DOWN, KMOD_NONE, true);
    Key(SDLK_TAB, KMOD_NONE, true);
    window->PollEvents();
    EXPECT_EQ(keys, (std::vector<ui::Key>{ui::Key::PageUp, ui::Key::PageDown, ui::Key::Home,
                                          ui::Key::End, ui::Key::Delete, ui::Key::Tab,
                                          ui::Key::Down}));
    EXPECT_TRUE(canvas.Events().GetKeyDown(ui::Key::Tab, {.shift = true}));
    EXPECT_TRUE(canvas.Events().GetKeyDown(ui::Key::N, {.ctrl = true}));
    EXPECT_FALSE(canvas.Events().GetKeyDown(ui::Key::N));
}

TEST_F(WindowTest, LettersAndDigitsAreKeysUnlessAFieldIsEdited) {
    const std::pair<SDL_Keycode, ui::Key> cases[] = {
        {SDLK_a, ui::Key::A},      {SDLK_u, ui::Key::U},      {SDLK_z, ui::Key::Z},
        {SDLK_0, ui::Key::Digit0}, {SDLK_9, ui::Key::Digit9}, {SDLK_KP_0, ui::Key::Digit0},
        {SDLK_KP_1, ui::Key::Digit1}, {SDLK_KP_9, ui::Key::Digit9},
    };
    std::vector<ui::Key> expected;
    for (const auto& [code, key] : cases) {
        Key(code);
        expected.push_back(key);
    }
    window->PollEvents();
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(canvas.Events().GetKeyDown(ui::Key::U));

    // While typing, the letter goes into the field as text and the app never sees the key.
    canvas.Events().BeginInputFrame();
    keys.clear();
    ui::InputField& field = canvas.Root().Add("Field").Size({400, 100}).Ensure<ui::InputField>();
    canvas.Events().SetFocus(&field);
    Key(SDLK_u);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "u", sizeof text.text.text);
    SDL_PushEvent(&text);
    window->PollEvents();
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(canvas.Events().GetKeyDown(ui::Key::U));
    EXPECT_EQ(field.Value(), "u");
}

TEST_F(WindowTest, PresentsFrames) {
    Texture frame(540, 1170);
    frame.Pixels()[0] = 0xff3fb8af;
    window->Present(frame);
    EXPECT_FALSE(window->NeedsRepaint());
}

}  // namespace
}  // namespace engine
