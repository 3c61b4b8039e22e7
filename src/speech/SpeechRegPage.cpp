/*
 * Runs a hold-to-talk dialogue. A press starts the recorder, a countdown and the level bars;
 * letting go or running out of time posts the samples to the speech service. The reply either
 * opens the schedule editor, asks for more and is kept as context for the next request, or shows
 * the error page. _isRecording and _lockMicBtn decide which pointer events count, and
 * SetRecordStatus switches the flag, tips, effects and routines together. Init must run before the
 * first press, because it creates the recorder.
 */
#include "src/speech/SpeechRegPage.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/base/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/core/DeviceWords.h"
#include "src/core/CommonUtils.h"
#include "src/core/EventBus.h"
#include "src/core/router/ViewRouter.h"
#include "src/models/ActivityData.h"
#include "src/net/HttpApi.h"
#include "src/schedule/ScheduleTitle.h"
#include "src/views/pages/global/Loading.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/global/UiCommonUtils.h"
#include "src/views/pages/global/PageFrame.h"
#include "src/views/schedule/SchedulePage.h"

namespace KeltoProject::UiViews::Speech {

namespace ui = engine::ui;
namespace tw = engine::tween;
using Commons::EventBus;
using Commons::EventData;
using Commons::EventSet;
using Commons::UiCommonUtils;
using Models::Net::SpeechReqItem;

namespace {

constexpr int kBars = 25;
// The row is 25 x 26 = 650 units wide. Bar i is centred at 26 x (i + 0.5), from 13 to 637, which
// leaves 12 units between neighbours.
constexpr float kBarWidth = 14, kBarStep = 26;
constexpr float kCancelPixels = 100;  // a finger this far above where it was cancels

void ShowNow(ui::Node* node, bool isShow) {
    UiCommonUtils::DisplayCanvasRightNow(node->Group(), isShow);
}

void Show(ui::Node* node, bool isShow, float duration) {
    UiCommonUtils::DisplayCanvas(node->Group(), isShow, duration);
}

// Fades a picture without touching whether it takes touches (it never does).
void FadeTo(ui::Node* node, float alpha, float duration) {
    auto& group = node->Group();
    // A running fade is killed even for an instant change, or it would go on writing over the
    // alpha set here.
    tw::Kill(&group);
    if (duration <= 0) {
        group.SetAlpha(alpha);
    } else {
        tw::Fade(group, alpha, duration);
    }
}

// Rises from the edges to the middle of the row.
float BarCurve(float t) {
    // The factor is half of pi, so t = 0 gives 0.3, t = 0.5 gives 0.65 and t = 1 gives 1.
    const float s = std::sin(t * 1.5707964f);
    return 0.3f + 0.7f * s * s;
}

}  // namespace

SpeechRegPage::SpeechRegPage(ui::Node& parent) {
    Build(parent);
}

SpeechRegPage::~SpeechRegPage() {
    // The ring sequence loops until it is killed, and it works on nodes this page points to, so it
    // must not outlast the page.
    if (_effectSeq) _effectSeq->Kill();
}

void SpeechRegPage::Build(ui::Node& canvas) {
    root = &canvas.Add("SpeechRegPage").Stretch().Image(Look::Mask.WithAlpha(0.55f));
    root->Group();
    auto& frame = root->Add("Frame").Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 1460});
    frame.Image(Look::Card).Radius(Look::SheetRadius, ui::Corners::Top);

    Title = &frame.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -90}).Size({900, 80});
    Title->Text("说出你的日程", Look::PageTitle().Align(ui::HAlign::Center));
    // Shares its place with Title. ShowTitle fades one in as the other fades out, so the two must
    // be switched together or their texts overlap.
    NoDateTimeTitle = &frame.Add("NoDateTimeTitle")
                           .Anchor({0.5f, 1})
                           .Pivot({0.5f, 1})
                           .Pos({0, -90})
                           .Size({900, 80});
    NoDateTimeTitle->Text("还差日期和时间，请再说一句",
                          Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    frame.Add("BtnExit")
        .Anchor({1, 1})
        .Pos({-90, -90})
        .Size({110, 110})
        .Image(ui::Color::Clear())
        .OnClick([this] { BtnExit(); })
        .Add("Icon")
        .Stretch()
        .Icon("close", 64, Look::TextMain)
        .Raycast(false);
    frame.Add("BtnSafeTips")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -190})
        .Size({600, 70})
        .Image(ui::Color::Clear())
        .OnClick([this] { BtnSafeTips(); })
        .Add("Label")
        .Stretch()
        .Raycast(false)
        .Text(Commons::DeviceWords::MicTipsLink(),
              Look::Secondary().Colour(Look::AccentOnCard.ink).Align(ui::HAlign::Center));

    RegPage =
        &frame.Add("RegPage").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Pos({0, -290}).Size({0, 600});
    auto& timer = RegPage->Add("TimerText").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size({400, 70});
    timer.Text(fmt::format("{0}s", _timeoutSec),
               Look::SectionTitle().Colour(Look::AccentOnCard.ink).Align(ui::HAlign::Center));
    // Kept so that Countdown can rewrite the seconds without looking the node up again.
    TimerText = timer.Get<ui::Text>();
    RegPage->Add("Example").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 20}).Size({900, 60}).Text(
        "试试说：明天下午三点开会", Look::Secondary().Align(ui::HAlign::Center));
    auto& list =
        RegPage->Add("VoiceWav").Anchor({0.5f, 1}).Pos({0, -280}).Size({kBars * kBarStep, 320});
    for (int i = 0; i < kBars; ++i) {
        list.Add("Bar" + std::to_string(i))
            .Anchor({0, 0.5f})
            .Pos({kBarStep * (float(i) + 0.5f), 0})
            .Size({kBarWidth, 10})
            .Image(Look::Accent)
            .Radius(kBarWidth / 2)
            .Raycast(false);
    }
    VoiceWav = std::make_unique<UiComponent::VoiceWav>(list, BarCurve);

    // Covers the same rectangle as RegPage. Both nodes stay active and are swapped through their
    // canvas groups, so showing one means hiding the other.
    ErrorPage = &frame.Add("ErrorPage")
                     .Anchor({0, 1}, {1, 1})
                     .Pivot({0.5f, 1})
                     .Pos({0, -290})
                     .Size({0, 600});
    auto& disc =
        ErrorPage->Add("Icon").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -80}).Size({170, 170});
    disc.Image(Look::PageBackground).Radius(85).Raycast(false);
    disc.Add("Glyph").Stretch().Icon("mic", 96, Look::FaintIconOnPage.ink).Raycast(false);
    ErrorPage->Add("Text").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -300}).Size({900, 70}).Text(
        "没有听清楚", Look::SectionTitle().Align(ui::HAlign::Center));
    ErrorPage->Add("Hint").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -390}).Size({900, 60}).Text(
        "请按住话筒，再说一次", Look::Secondary().Align(ui::HAlign::Center));

    BuildMic(frame);
}

// Builds the button and its effects around one centre. A radius of half the size turns each square
// into a disc, as with 240 and 120. The rings have the button's own size, so at scale 1 they match
// its outline. The decorations take no raycasts, which leaves the touches to MicBtn.
void SpeechRegPage::BuildMic(ui::Node& frame) {
    auto& area =
        frame.Add("MicArea").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 110}).Size({600, 460});
    const ui::Vec2 centre{0, 60};
    RecordingEffectCircle1 = &area.Add("RecordingEffectCircle1").Pos(centre).Size({240, 240});
    RecordingEffectCircle1->Image(Look::Accent).Radius(120).Raycast(false);
    RecordingEffectCircle2 = &area.Add("RecordingEffectCircle2").Pos(centre).Size({240, 240});
    RecordingEffectCircle2->Image(Look::Accent).Radius(120).Raycast(false);
    RecordingEffect = &area.Add("RecordingEffect").Pos(centre).Size({300, 300});
    RecordingEffect->Image(Look::AccentSoft).Radius(150).Raycast(false);
    MicBtn = &area.Add("MicBtn").Pos(centre).Size({240, 240});
    MicBtn->Image(Look::PrimaryButton.ground).Radius(120);
    MicBtn->Add("Icon").Stretch().Icon("mic", 110, Look::PrimaryButton.ink).Raycast(false);
    // The 14-unit inset on each side leaves 240 - 28 = 212 units, hence the radius of 106.
    PointingAni = &MicBtn->Add("PointingAni").Stretch({14, 14}, {-14, -14});
    PointingAni->Image(Look::OnAccent.WithAlpha(0.35f)).Radius(106).Raycast(false);
    DefaultAni = &MicBtn->Add("DefaultAni").Anchor({1, 0}).Pos({-10, 20}).Size({110, 110});
    DefaultAni->Icon("touch_app", 96, Look::AccentOnCard.ink).Raycast(false);
    MicBtn->OnPointerDown([this](ui::PointerEvent&) { PointerDown(); });
    MicBtn->OnPointerUp([this](ui::PointerEvent&) { PointerUp(); });
    // Measured from where the finger went down: a quick flick is already far up when its drag
    // begins, and measured from there it would not cancel (the hold was sent instead).
    MicBtn->OnBeginDrag([this](ui::PointerEvent& e) { BeginDrag(e.pressPosition); });
    MicBtn->OnDrag([this](ui::PointerEvent& e) { Dragging(e.position); });
    // Enter and exit act only while is_auto is set. For a hold that began on this button, release
    // and drag decide the outcome.
    MicBtn->OnPointerEnter([this](ui::PointerEvent& e) { enterButton(e.position); });
    MicBtn->OnPointerExit([this](ui::PointerEvent& e) { exitButton(e.position); });

    NormalTips =
        &area.Add("NormalTips").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 0}).Size({600, 60});
    NormalTips->Text("按住说话", Look::Secondary().Size(34).Align(ui::HAlign::Center));
    RecordingTips =
        &area.Add("RecordingTips").Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({0, 0}).Size({600, 60});
    RecordingTips->Text(
        "松开发送，上滑取消",
        Look::Secondary().Size(34).Colour(Look::AccentOnCard.ink).Align(ui::HAlign::Center));
}

// Puts the button in its resting look and makes both pages active; which of them is seen is left
// to Display. A later call keeps the recorder that already exists.
void SpeechRegPage::Init() {
    root->SetActive(true);
    RegPage->SetActive(true);
    ErrorPage->SetActive(true);
    if (!_audioRecorder) _audioRecorder = std::make_unique<Commons::AudioRecord>();
    ShowNow(PointingAni, false);
    ShowNow(DefaultAni, true);
    ShowNow(RecordingEffect, false);
    ShowNow(RecordingEffectCircle1, false);
    ShowNow(RecordingEffectCircle2, false);
}

void SpeechRegPage::Display(bool isShow, float duration) {
    if (isShow && !root->ActiveSelf()) root->SetActive(true);
    if (duration <= 0) {
        UiCommonUtils::DisplayCanvasRightNow(root->Group(), isShow);
    } else {
        UiCommonUtils::DisplayCanvas(root->Group(), isShow, duration);
    }
    // The contents return to their starting state at once in both directions, even while the root
    // itself is still fading.
    ShowNow(RegPage, true);
    ShowNow(Title, true);
    ShowNow(ErrorPage, false);
    ShowNow(NoDateTimeTitle, false);
    // Comes before the recorder is stopped below, so the level routine has already ended by then.
    SetRecordStatus(false, 0);
    // A page that goes away hears nothing more, and forgets the dialogue: the next time it
    // opens, a sentence stands alone.
    if (!isShow && _audioRecorder) _audioRecorder->Stop();
    if (!isShow) _speechContext.reset();
}

void SpeechRegPage::BtnExit() {
    if (_lockMicBtn) return;
    Display(false, 0.2f);
    EventBus::Emit(EventSet::RecycleLayer);
    if (auto* router = ViewRouter::GetInstance()) router->is_voice = false;
}

void SpeechRegPage::BtnSafeTips() {
    EventBus::Emit(EventSet::OpenSafeTips);
}

// The one place that changes _isRecording. Showing and hiding, finishing and abandoning all pass
// through it, so the flag and the two routines cannot drift apart.
void SpeechRegPage::SetRecordStatus(bool isRecording, float duration) {
    _isRecording = isRecording;
    Show(NormalTips, !isRecording, duration);
    Show(RecordingTips, isRecording, duration);
    RecordEffect(isRecording, duration);
    // Stopped before any restart, so two countdowns never run side by side. Countdown also arrives
    // here itself, through Finish, and returns right afterwards.
    StopRoutine(_timeoutFunc);
    StopRoutine(_voiceWavFunc);
    if (!isRecording) {
        VoiceWav->Reset(duration);
        return;
    }
    _timeoutFunc = StartRoutine(Countdown());
    _voiceWavFunc = StartRoutine(Levels());
}

// Switches the button between its recording and resting looks. Some picture fades have fixed
// lengths, so a duration of 0 does not make everything instant: DefaultAni still takes half a
// second to come back.
void SpeechRegPage::RecordEffect(bool on, float duration) {
    auto scale = [](ui::Node* node, float to, float seconds) {
        tw::Kill(node);
        if (seconds <= 0) {
            node->Scale(to);
        } else {
            tw::Scale(*node, to, seconds);
        }
    };
    if (on) {
        FadeTo(PointingAni, 1, 0.3f);
        FadeTo(DefaultAni, 0, 0.5f);
        scale(MicBtn, 1.2f, duration);
        scale(RecordingEffect, 1.2f, duration);
        FadeTo(RecordingEffect, 1, duration);
        if (_effectSeq) _effectSeq->Kill();
        // An earlier sequence may have been killed halfway, so each ring goes back to scale 1 and
        // alpha 0.15 before the new one starts.
        for (ui::Node* ring : {RecordingEffectCircle1, RecordingEffectCircle2}) {
            tw::Kill(ring);
            ring->Scale(1);
            FadeTo(ring, 0.15f, 0);
        }
        _effectSeq = tw::Sequence::Create();
        auto ring = [](tw::TweenPtr tween) {
            tween->SetEase(tw::Ease::OutFlash, 1);
            return tween;
        };
        // Each ring grows from 240 to 720 units while it fades out, over two seconds. The second
        // starts one second after the first, so a full round lasts three seconds.
        _effectSeq->Insert(0, ring(tw::Scale(*RecordingEffectCircle1, 3, 2)));
        _effectSeq->Insert(0, ring(tw::Fade(RecordingEffectCircle1->Group(), 0, 2)));
        _effectSeq->Insert(1, ring(tw::Scale(*RecordingEffectCircle2, 3, 2)));
        _effectSeq->Insert(1, ring(tw::Fade(RecordingEffectCircle2->Group(), 0, 2)));
        _effectSeq->SetLoops(-1);
        return;
    }
    scale(MicBtn, 1, duration);
    scale(RecordingEffect, 1, duration);
    FadeTo(RecordingEffect, 0, duration);
    FadeTo(PointingAni, 0, duration);
    FadeTo(DefaultAni, 1, 0.5f);
    if (_effectSeq) {
        _effectSeq->Kill();
        _effectSeq.reset();
    }
    // Killing the sequence leaves the rings at whatever size and alpha they had reached, so they
    // are hidden at once.
    for (ui::Node* ring : {RecordingEffectCircle1, RecordingEffectCircle2}) FadeTo(ring, 0, 0);
}

// Gives null when there is no UiSystem; callers check for that.
engine::ui::EventSystem* SpeechRegPage::Events() {
    auto* ui = ui::UiSystem::GetInstance();
    return ui ? &ui->GetCanvas().Events() : nullptr;
}

// A hold that began on the menu bar may end without the finger ever reaching this button:
// its lifting anywhere ends the recording as leaving the button would.
void SpeechRegPage::Update() {
    if (!is_auto || !_isRecording) return;
    auto* events = Events();
    // exitButton clears is_auto, so this happens once per hold, and the lift gets the same
    // distance test as leaving the button.
    if (events && !events->PointerIsDown()) exitButton(events->LastPosition());
}

void SpeechRegPage::PointerDown() {
    if (_lockMicBtn) return;
    if (auto* events = Events()) Py = events->LastPosition().y;
    Show(RegPage, true, 0.25f);
    Show(ErrorPage, false, 0.25f);
    // The level routine waits a tenth of a second before its first read, so the recorder is
    // started by the next line before it is asked for samples.
    SetRecordStatus(true, 0.15f);
    // The clip is exactly as long as the countdown and does not loop: 15 s at 8000 Hz is 120,000
    // samples per channel.
    _audioRecorder->Start(_timeoutSec, false);
}

engine::Routine SpeechRegPage::Countdown() {
    int left = _timeoutSec;
    TimerText->SetText(fmt::format("{0}s", left));
    while (true) {
        co_await engine::Wait(1.0);
        // A recording that ended during the wait must not be finished a second time.
        if (!_isRecording) co_return;
        --left;
        TimerText->SetText(fmt::format("{0}s", left));
        if (left <= 0) {
            // Time running out sends the recording just as letting go does, but an empty one ends
            // without a message. The finger's later lift is then ignored, because _isRecording is
            // already false.
            Finish(false);
            co_return;
        }
    }
}

// Has no exit of its own; SetRecordStatus stops it. Each round passes on at most 0.1 x 8000 = 800
// samples.
engine::Routine SpeechRegPage::Levels() {
    while (true) {
        co_await engine::Wait(0.1);
        VoiceWav->Change(_audioRecorder->GetPassData(0.1f));
    }
}

void SpeechRegPage::PointerUp() {
    // The button is also released after a timeout or a cancelled drag, and nothing may be sent
    // then.
    if (_lockMicBtn || !_isRecording) return;
    Finish(true);
}

void SpeechRegPage::Finish(bool toastIfEmpty) {
    SetRecordStatus(false, 0.15f);
    // Read before Stop, which ends the recording these samples come from.
    std::vector<float> samples = _audioRecorder->GetNowData();
    _audioRecorder->Stop();
    if (samples.empty()) {
        if (toastIfEmpty) {
            if (auto* toast = MessageView::GetInstance()) toast->ShowMsg("未录制到声音！", 3);
        }
        return;
    }
    // Held in a member because the request routine reads the samples and can outlive this call.
    _sampleData = std::move(samples);
    StopRoutine(_requestFunc);
    _requestFunc = StartRoutine(RequestSpeechReg());
}

// Drops the recording without sending it. The speech context stays, so a cancelled sentence does
// not end a dialogue that waits for its missing part.
void SpeechRegPage::Abandon() {
    SetRecordStatus(false, 0.15f);
    _audioRecorder->Stop();
}

// On a screen half as wide as the canvas this gives 0.5, so the 100 pixels that cancel are 200
// canvas units. The cast keeps the fraction.
float SpeechRegPage::PixelsPerUnit() {
    return float(engine::Screen::Width()) / ui::Canvas::kWidth;
}

void SpeechRegPage::BeginDrag(ui::Vec2 position) {
    if (_lockMicBtn) return;
    _micBtnLastDragPos = position;
}

void SpeechRegPage::Dragging(ui::Vec2 position) {
    // Once a drag has cancelled, _isRecording is false and its further moves do nothing. At 0.5
    // pixels per unit, going from y 900 to 690 is 105 pixels up and cancels; sideways or downward
    // moves do not count.
    if (_lockMicBtn || !_isRecording) return;
    // Canvas y grows downwards: "above" is a smaller y.
    if ((_micBtnLastDragPos.y - position.y) * PixelsPerUnit() > kCancelPixels) Abandon();
}

void SpeechRegPage::enterButton(ui::Vec2 position) {
    if (!is_auto) return;
    // For a hold carried over from elsewhere, the cancel distance is counted from where the finger
    // came onto the button.
    Py = position.y;
}

void SpeechRegPage::exitButton(ui::Vec2 position) {
    if (!is_auto) return;
    // Cleared first, so one hold is settled only once. A finger more than 100 pixels above Py
    // cancels; in other cases the exit counts as letting go and the recording is sent.
    is_auto = false;
    if ((Py - position.y) * PixelsPerUnit() > kCancelPixels) {
        if (_isRecording && !_lockMicBtn) Abandon();
        return;
    }
    PointerUp();
}

void SpeechRegPage::StopImageFades() {
    tw::Kill(&PointingAni->Group());
    tw::Kill(&DefaultAni->Group());
}

engine::Routine SpeechRegPage::RequestSpeechReg() {
    using namespace Models::Net;
    // Finish has just started the fades back to the resting look, with DefaultAni on its way to 1.
    // They are stopped so that both pictures stay hidden while the request runs.
    StopImageFades();
    FadeTo(PointingAni, 0, 0);
    FadeTo(DefaultAni, 0, 0);
    // Blocks presses, drags and the exit button until OnReply or OnFailure clears it.
    _lockMicBtn = true;
    // Over the level bars: the screen's middle holds the page's title.
    if (auto* loading = Global::Loading::GetInstance()) {
        loading->DisplayOver(*VoiceWav->VoiceWavList, 0.05f, "识别中");
    }
    ParamDict params;
    // Must agree with the recorder's 8000 Hz, the rate at which the samples were taken.
    params.Add("audio_rate", std::string("8k"));
    params.Add("file", _audioRecorder->SaveToBytes(_sampleData));
    // Filled only when the previous reply asked for more. Sending its pending state back lets this
    // sentence complete the earlier one.
    if (_speechContext) {
        // A context text the server left out goes back empty.
        params.Add("event", _speechContext->eventContent);
        params.Add("last_pending_utter", _speechContext->cur_pending_utter);
        params.Add("last_pending_words", _speechContext->cur_pending_words);
        params.Add("last_state", _speechContext->cur_state);
    }
    // Each callback takes down the loading view and the lock set above, so a new way out of this
    // request has to do the same.
    co_await HttpApi::QuickReqAndParse<SpeechReqItem>(
        RequestMethod::POST, RequestUrlInfo::VoiceSchedule(), std::move(params), std::nullopt, true,
        false, 5, [this](SpeechReqItem item) { OnReply(item); },
        [this](const std::string& message, int32_t code) { OnFailure(message, code); });
}

void SpeechRegPage::ShowTitle(bool waitingForMore) {
    Show(NoDateTimeTitle, waitingForMore, 0.2f);
    Show(Title, !waitingForMore, 0.2f);
}

// The microphone stays usable on the error page; the next press brings RegPage back.
void SpeechRegPage::ShowError() {
    Show(RegPage, false, 0.45f);
    Show(ErrorPage, true, 0.45f);
}

void SpeechRegPage::OnReply(const SpeechReqItem& item) {
    StopImageFades();
    FadeTo(PointingAni, 1, 0);
    FadeTo(DefaultAni, 0, 0);
    if (auto* loading = Global::Loading::GetInstance()) loading->Display(false, 0.1f);
    // Unlocked before the branches, so every outcome below leaves the button ready.
    _lockMicBtn = false;
    // These two states ask for the missing part. The new reply replaces the old context, so the
    // next request continues from the latest one.
    if (item.state == 1 || item.state == 2) {
        _speechContext = item;
        ShowTitle(true);
        return;
    }
    _speechContext.reset();
    ShowTitle(false);
    // With 1 and 2 handled above, any other state but 0 is shown as not understood, and the
    // dialogue starts afresh.
    if (item.state != 0) {
        ShowError();
        return;
    }
    auto activity = std::make_shared<Models::ActivityData>();
    // The server's words go through the editor's own check; cut and mended here so the editor
    // never lays out a text it cannot hold.
    activity->Name = Controllers::ScheduleTitle::Capped(
        Controllers::ScheduleTitle::Repaired(item.eventContent));
    // Plain, as the editor's own times: it keeps its hour when the zone changes.
    activity->Deadline =
        Commons::CommonUtils::TimeStampToDateTime(uint32_t(item.time)).ToWallClock();
    ViewRouter* router = ViewRouter::GetInstance();
    ViewRouter::ScheduleFinish done;
    // The schedule page's own handler is used only while that page is current and has set one.
    // Elsewhere the fallback announces the change to the whole app.
    if (router && router->CurrentPageName == ViewPageEnum::Schedule &&
        Schedule::SchedulePage::OnAddSchFinishInSchedulePage) {
        done = Schedule::SchedulePage::OnAddSchFinishInSchedulePage;
    } else {
        // Captures nothing and looks the router up when it runs, so it does not depend on this
        // page still being there.
        done = [](Models::ActivityPtr) {
            if (auto* shown = ViewRouter::GetInstance()) shown->NotifyGlobalUpdateSchedule();
        };
    }
    EventBus::EmitWithData(EventSet::OpenAddSchedule,
                           EventData{done, Models::ActivityPtr(activity)});
    // Hiding the page also resets its look and stops the recorder, so the next opening starts
    // clean.
    Display(false, 0);
    EventBus::Emit(EventSet::RecycleLayer);
}

void SpeechRegPage::OnFailure(const std::string& message, int32_t code) {
    StopImageFades();
    FadeTo(PointingAni, 0, 0);
    FadeTo(DefaultAni, 1, 1.5f);
    if (auto* loading = Global::Loading::GetInstance()) loading->Display(false, 0.1f);
    _lockMicBtn = false;
    // A failed request ends the dialogue, unlike a cancelled recording, so the next sentence
    // stands alone.
    _speechContext.reset();
    ShowTitle(false);
    ShowError();
    // Code 3000 gets a fixed text; for other codes the message is turned into the text shown.
    const std::string text =
        code == 3000 ? std::string("语音服务不可用") : Models::Net::HttpApi::RetErrMsg(message);
    if (auto* toast = MessageView::GetInstance()) toast->ShowMsg(text, 3);
}

}  // namespace KeltoProject::UiViews::Speech
