/*
 * Sends named messages to the wallpaper manager as the host would and checks their effect on the
 * button's colours, the toasts, the home controls, the text callbacks, the voice level and a debug
 * panel. Control also runs the other way: taps on the button become host calls, which are counted
 * by name. The fixture builds simple controls and hands them to the manager, and a test then calls
 * Start before its first Send.
 */
#include "src/views/pages/wallpaper/LiveWallpaperManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/character/VoicePlayer.h"
#include "src/views/components/SliderCtrl1.h"
#include "src/views/pages/global/MessageView.h"
#include "tests/src/views/ViewsScene.h"

namespace {

namespace ui = engine::ui;
using KeltoProject::Controllers::VoicePlayer;
using KeltoProject::UiComponent::SliderCtrl1;

class LiveWallpaperManagerTest : public ::testing::Test {
  protected:
    LiveWallpaperManagerTest() {
        voice = &app.Scene().Add<VoicePlayer>();
        // Stand-ins for the home page's controls and the layer over the pages.
        home = &app.Root().Add("Controls").Stretch();
        button = &home->Add("LivepaperBtn").Size({128, 128}).Image(ui::Color::White());
        // The icon covers the button, so it must let touches through for the button beneath to get
        // them.
        button->Add("Icon").Stretch().Icon("wallpaper", 64).Raycast(false);
        global = &app.Root().Add("Global").Stretch();
        toast = &app.Scene().Add<KeltoProject::MessageView>(app.Root());
        manager = &app.Scene().Add<LiveWallpaperManager>(app.Root());
        // The manager gets its controls through these pointers, and they are set before any test
        // starts the scene.
        manager->homeCanvas = &home->Group();
        manager->GlobalCanvas = &global->Group();
        manager->LWP_bu = button;
    }
    // Kept out of the constructor so that a test can first store a voice setting or add a slider
    // that has to be there when the scene starts.
    void Start() { app.Scene().Start(); }
    void Send(const std::string& method, const std::string& text = "") {
        engine::HostMessages::Send(LiveWallpaperManager::ReceiverName, method, text);
        // One frame is run after each message, so the checks may follow a Send directly.
        app.Frame();
    }
    float VoiceDb() const {
        // No test expects a level of 1, so a failed read cannot pass for the 0 dB of a voice that
        // is on.
        float dB = 1;
        EXPECT_TRUE(engine::audio::AudioMixer::Shared().GetFloat("tarVoice", dB));
        return dB;
    }
    std::string Toast() const { return toast->Content->Value(); }

    KeltoProject::Testing::ViewsScene app;
    VoicePlayer* voice = nullptr;
    ui::Node* home = nullptr;
    ui::Node* button = nullptr;
    ui::Node* global = nullptr;
    KeltoProject::MessageView* toast = nullptr;
    LiveWallpaperManager* manager = nullptr;
};

TEST_F(LiveWallpaperManagerTest, TheButtonFollowsTheHostsLastReport) {
    Start();
    app.TapCentre(*button);
    EXPECT_EQ(app.HostCalls("SsetLivePaper"), 1) << "it starts out offering the wallpaper";

    Send("OnLWPopened");
    EXPECT_EQ(button->Get<ui::Image>()->GetColor(), manager->LWP_on.disc);
    EXPECT_EQ(button->Find("Icon")->Get<ui::Icon>()->GetColor(), manager->LWP_on.icon);
    EXPECT_EQ(Toast(), "青岚:壁纸已开启");
    app.TapCentre(*button);
    EXPECT_EQ(app.HostCalls("RemoveLivePaper"), 1);
    // The counts are totals for the whole test. Checking the one that must not grow shows that the
    // tap made only the request that fits the reported state.
    EXPECT_EQ(app.HostCalls("SsetLivePaper"), 1);

    Send("OnLWPclosed");
    EXPECT_EQ(button->Get<ui::Image>()->GetColor(), manager->LWP_off.disc);
    EXPECT_EQ(Toast(), "青岚:壁纸已关闭");
    app.TapCentre(*button);
    EXPECT_EQ(app.HostCalls("SsetLivePaper"), 2);
    EXPECT_EQ(app.HostCalls("RemoveLivePaper"), 1);

    // The toasts last 1.5 s.
    app.Run(1.3);
    EXPECT_TRUE(toast->Root().Visible());
    // 1.3 s is within the toast's time and 1.3 + 0.6 = 1.9 s is past it, with room to spare on
    // both sides.
    app.Run(0.6);
    EXPECT_FALSE(app.ShowsText("青岚:壁纸已关闭"));
}

TEST_F(LiveWallpaperManagerTest, HideAndShowTheHomeControls) {
    Start();
    Send("hideHomeUI");
    EXPECT_FLOAT_EQ(home->Group().Alpha(), 0);
    EXPECT_FALSE(home->Group().BlocksRaycasts());
    EXPECT_FLOAT_EQ(global->Group().Alpha(), 0);
    EXPECT_FALSE(global->Group().BlocksRaycasts());
    int taps = 0;
    // The same counter serves both halves: it must stay at 0 while the controls are hidden and
    // reach 1 with the first tap after they are back.
    button->OnClick([&] { ++taps; });
    app.TapCentre(*button);
    EXPECT_EQ(taps, 0) << "hidden controls let touches through";

    Send("showHomeUI");
    EXPECT_FLOAT_EQ(home->Group().Alpha(), 1);
    EXPECT_TRUE(global->Group().BlocksRaycasts());
    app.TapCentre(*button);
    EXPECT_EQ(taps, 1);

    // This message switches off the button's own node, whereas hideHomeUI is checked by the alpha
    // and raycasts of the two groups.
    Send("hideLWP");
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(LiveWallpaperManagerTest, TypedTextGoesWhereItBelongs) {
    Start();
    std::vector<std::string> titles, words;
    manager->SetEditTitle = [&](const std::string& t) { titles.push_back(t); };
    manager->PutFeedBackWords = [&](const std::string& t) { words.push_back(t); };
    Send("updatInputMsg", "周五开会");
    Send("FeedBackMsg", "很好用");
    // An unknown method must be ignored; the exact lists below would reveal text that reached the
    // wrong callback.
    Send("noSuchMessage", "x");
    EXPECT_EQ(titles, std::vector<std::string>{"周五开会"});
    EXPECT_EQ(words, std::vector<std::string>{"很好用"});
    // Without a taker the text is dropped quietly.
    manager->SetEditTitle = nullptr;
    // There is nothing to compare here: the test passes if a message without a callback neither
    // throws nor crashes.
    Send("updatInputMsg", "没人接");
}

TEST_F(LiveWallpaperManagerTest, TheWallpaperMutesHerWithoutTouchingTheSwitch) {
    voice->SaveVoiceStatusToStorage(true);
    Start();
    EXPECT_FLOAT_EQ(VoiceDb(), 0);
    // An empty text mutes the voice to -80 dB without changing the stored switch. Giving it back
    // returns to the level that switch asks for, 0 dB when it is on.
    Send("setQinglanAudio", "");
    EXPECT_FLOAT_EQ(VoiceDb(), -80);
    EXPECT_TRUE(voice->GetVoiceStatusFromStorage());
    Send("setQinglanAudio", "1");
    EXPECT_FLOAT_EQ(VoiceDb(), 0);

    // A stored "off" stays off when the wallpaper lets go.
    voice->SaveVoiceStatusToStorage(false);
    Send("setQinglanAudio", "");
    Send("setQinglanAudio", "0");
    EXPECT_FLOAT_EQ(VoiceDb(), -80);
    EXPECT_FALSE(voice->GetVoiceStatusFromStorage());
}

TEST_F(LiveWallpaperManagerTest, TheVoiceSwitchKeepsItsLookWhileTheWallpaperMutes) {
    voice->SaveVoiceStatusToStorage(true);
    auto& slider = app.Scene().Add<SliderCtrl1>(app.Root());
    Start();
    // The look of the switched-on slider is recorded before the mute, so the later checks do not
    // depend on its actual position or colour.
    const float onX = slider.Block->AnchoredPosition().x;
    const ui::Color onColour = slider.Bg->Get<ui::Image>()->GetColor();
    Send("setQinglanAudio", "");
    EXPECT_FLOAT_EQ(VoiceDb(), -80);
    EXPECT_EQ(slider.Block->AnchoredPosition().x, onX);
    EXPECT_EQ(slider.Bg->Get<ui::Image>()->GetColor(), onColour);
    EXPECT_TRUE(voice->GetVoiceStatusFromStorage());
    Send("setQinglanAudio", "on");
    EXPECT_FLOAT_EQ(VoiceDb(), 0);
    EXPECT_NE(Toast(), "青岚语音已开启") << "given back without a toast";
}

TEST_F(LiveWallpaperManagerTest, DebugPanel) {
    struct Case {
        bool on;
        std::vector<std::string> messages;
        std::string shown;
    };
    const Case cases[] = {
        {false, {}, ""},
        {false, {"a", "b"}, ""},
        {true, {}, "调试信息：\n"},
        {true, {"first", "second"}, "调试信息：\nfirst\nsecond\n"},
    };
    Start();
    // All cases run on one manager, so InitdebugMsg has to start the text afresh each time or
    // lines from the case before would remain. With is_log_msg off, messages are dropped and the
    // panel is transparent. The last case leaves the panel on with "second" as its final line,
    // which the taps after the loop rely on.
    for (const Case& c : cases) {
        manager->is_log_msg = c.on;
        manager->InitdebugMsg();
        EXPECT_FLOAT_EQ(manager->root->Group().Alpha(), c.on ? 1 : 0);
        for (const auto& m : c.messages) Send("showMessage", m);
        EXPECT_EQ(manager->message->Get<ui::Text>()->Value(), c.shown);
    }
    // On: the size button appends the screen size, the clear button starts over.
    app.TapCentre(*manager->showSizeBu);
    EXPECT_TRUE(
        manager->message->Get<ui::Text>()->Value().ends_with("second\n屏幕宽高比 1080:2340\n"));
    app.TapCentre(*manager->clearBu);
    EXPECT_EQ(manager->message->Get<ui::Text>()->Value(), "调试信息：\n");
}

}  // namespace
