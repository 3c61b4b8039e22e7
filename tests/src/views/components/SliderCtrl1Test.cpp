/*
 * Checks a switch that turns a voice on and off, through everything it touches: the stored
 * preference, the mixer volume, the knob and its colour, the toast and the OnClick callback. Make
 * prepares the preference, adds the voice player, the toast view and the slider, and only then
 * starts the scene. A tap changes the stored value, volume and toast at once, while the knob needs
 * some frames to arrive.
 */
#include "src/views/components/SliderCtrl1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/character/VoicePlayer.h"
#include "src/views/pages/global/MessageView.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::UiComponent {
namespace {

using Controllers::VoicePlayer;

class SliderCtrl1Test : public ::testing::Test {
  protected:
    // A fresh install unless `stored` gives the switch ("1" or "0").
    SliderCtrl1& Make(const char* stored = nullptr) {
        // Written before the scene starts, as the slider takes its first state from it.
        if (stored) engine::Preferences::SetString("QinglanVoice", stored);
        voice = &app.Scene().Add<VoicePlayer>();
        toast = &app.Scene().Add<MessageView>(app.Root());
        auto& slider = app.Scene().Add<SliderCtrl1>(app.Root());
        // Read before Start, while the knob is still at its "on" place; starting switched off
        // moves it to -onX.
        onX = slider.Block->AnchoredPosition().x;
        slider.OnClick = [this](bool on) { clicks.push_back(on); };
        app.Scene().Start();
        return slider;
    }
    float VoiceDb() const {
        // Starts at a value that is neither 0 dB (full level) nor -80 dB (muted), so a failed read
        // cannot pass for either.
        float dB = 1;
        EXPECT_TRUE(engine::audio::AudioMixer::Shared().GetFloat("tarVoice", dB));
        return dB;
    }
    // Knob side and colour say "on".
    static bool LooksOn(const SliderCtrl1& s, float onX) {
        // The knob position is compared exactly, so call this only once a slide has finished;
        // midway neither side matches and the first check fails. The colours allow a small
        // rounding error summed over red, green and blue, and alpha is ignored.
        const auto colour = s.Bg->Get<engine::ui::Image>()->GetColor();
        const bool right = s.Block->AnchoredPosition().x == onX;
        const bool left = s.Block->AnchoredPosition().x == -onX;
        EXPECT_NE(right, left) << "the knob is between its ends";
        const auto near = [](engine::ui::Color a, engine::ui::Color b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 1e-4f;
        };
        EXPECT_EQ(near(colour, s.ActiveColor), right) << "colour and knob disagree";
        EXPECT_EQ(near(colour, s.UnActiveColor), left) << "colour and knob disagree";
        return right;
    }
    // The fallback "?" tells a key that was never written from any value the switch stores.
    std::string Stored() const { return engine::Preferences::GetString("QinglanVoice", "?"); }
    std::string Toast() const { return toast->Content->Value(); }

    Testing::ViewsScene app;
    // Both pointers stay null until Make has run.
    VoicePlayer* voice = nullptr;
    MessageView* toast = nullptr;
    float onX = 0;
    std::vector<bool> clicks;
};

struct StartCase {
    const char* name;
    const char* stored;  // nullptr: a fresh install
    bool on;
    const char* after;
};

class SliderCtrl1StartTest : public SliderCtrl1Test,
                             public ::testing::WithParamInterface<StartCase> {};

TEST_P(SliderCtrl1StartTest, StartsAsStoredWithoutAToast) {
    const StartCase& c = GetParam();
    SliderCtrl1& slider = Make(c.stored);
    // If onX were 0 the two ends would coincide and LooksOn could not tell them apart.
    ASSERT_GT(onX, 0);
    EXPECT_EQ(LooksOn(slider, onX), c.on);
    EXPECT_FLOAT_EQ(VoiceDb(), c.on ? 0 : -80);
    // Starting also writes the state back: with nothing stored, the preference reads "0"
    // afterwards.
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(Toast(), "");
}

// A fresh install starts with her voice off.
INSTANTIATE_TEST_SUITE_P(Stored, SliderCtrl1StartTest,
                         ::testing::Values(StartCase{"Missing", nullptr, false, "0"},
                                           StartCase{"Empty", "", false, "0"},
                                           StartCase{"Off", "0", false, "0"},
                                           StartCase{"On", "1", true, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The list of clicks holds just the two taps, so starting switched on reports nothing. The second
// toast is still visible 0.2 + 1.2 = 1.4 s after its tap and gone by 2.0 s.
TEST_F(SliderCtrl1Test, TwoTapsTurnItOffAndOnAgain) {
    SliderCtrl1& slider = Make("1");
    app.TapCentre(*slider.ClickArea);
    EXPECT_EQ(Toast(), "青岚语音已关闭");
    EXPECT_EQ(Stored(), "0");
    EXPECT_FLOAT_EQ(VoiceDb(), -80);
    app.Run(0.2);
    EXPECT_FALSE(LooksOn(slider, onX));

    app.TapCentre(*slider.ClickArea);
    EXPECT_EQ(Toast(), "青岚语音已开启");
    app.Run(0.2);
    EXPECT_TRUE(LooksOn(slider, onX));
    EXPECT_EQ(Stored(), "1");
    EXPECT_FLOAT_EQ(VoiceDb(), 0);
    EXPECT_EQ(clicks, (std::vector<bool>{false, true}));
    // The toast is a short one.
    app.Run(1.2);
    EXPECT_TRUE(toast->Root().Visible());
    app.Run(0.6);
    EXPECT_FALSE(app.ShowsText("青岚语音已开启"));
}

// After 0.08 s the knob must be strictly between its ends, and by 0.18 s exactly at the "on" end.
TEST_F(SliderCtrl1Test, TheKnobSlidesOverItsDuration) {
    SliderCtrl1& slider = Make("0");
    app.TapCentre(*slider.ClickArea);
    app.Run(0.08);
    EXPECT_GT(slider.Block->AnchoredPosition().x, -onX);
    EXPECT_LT(slider.Block->AnchoredPosition().x, onX);
    app.Run(0.1);
    EXPECT_TRUE(LooksOn(slider, onX));
}

// The wallpaper only overrides the mixer: the volume drops to -80 dB while the preference and the
// knob stay on, so switching it off can restore 0 dB. A tap during the mute flips the stored "1"
// to "0", even though the voice is already silent.
TEST_F(SliderCtrl1Test, TheWallpaperMutesWithoutChangingTheSwitch) {
    SliderCtrl1& slider = Make("1");
    slider.OnLWPon(true);
    EXPECT_FLOAT_EQ(VoiceDb(), -80);
    EXPECT_TRUE(LooksOn(slider, onX));
    EXPECT_EQ(Stored(), "1");
    slider.OnLWPon(false);
    EXPECT_FLOAT_EQ(VoiceDb(), 0);
    EXPECT_TRUE(LooksOn(slider, onX));
    EXPECT_EQ(Toast(), "");
    // While muted by the wallpaper a tap still goes by the stored switch.
    slider.OnLWPon(true);
    app.TapCentre(*slider.ClickArea);
    EXPECT_EQ(Stored(), "0");
    EXPECT_EQ(Toast(), "青岚语音已关闭");
}

}  // namespace
}  // namespace KeltoProject::UiComponent
