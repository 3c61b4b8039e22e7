#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/base/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Geometry.h"
#include "src/core/router/ISpeechOverlay.h"
#include "src/net/SpeechReqItem.h"
#include "src/speech/AudioRecord.h"
#include "src/speech/VoiceWav.h"

namespace engine::ui {
class CanvasGroup;
class EventSystem;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Speech {

// The speech overlay: hold the microphone, say what to plan, let go; the server answers with a
// title and a time (the editor opens prefilled) or asks for the missing part, and the page keeps
// that conversation for the next sentence.
class SpeechRegPage : public engine::Component,
                      public ISpeechOverlay,
                      public engine::SingleInstance<SpeechRegPage> {
  public:
    // Lays the page out under `parent`; its root node is "SpeechRegPage".
    explicit SpeechRegPage(engine::ui::Node& parent);
    ~SpeechRegPage() override;

    void Update() override;
    void Init() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration) override;
    // Ignored while a recording is being sent.
    void BtnExit() override;
    void BtnSafeTips();

    // The microphone button's pointer handlers; positions in canvas units (y down).
    void PointerDown() override;
    void PointerUp();
    void BeginDrag(engine::ui::Vec2 position);
    void Dragging(engine::ui::Vec2 position);
    void enterButton(engine::ui::Vec2 position);
    void exitButton(engine::ui::Vec2 position);

    bool IsRecording() const { return _isRecording; }
    bool IsLocked() const { return _lockMicBtn; }
    const std::optional<Models::Net::SpeechReqItem>& Context() const { return _speechContext; }

    // Where the finger was when the menu bar's long press started recording, or where it entered
    // this button.
    float Py = 0;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Title = nullptr;
    engine::ui::Node* NoDateTimeTitle = nullptr;
    engine::ui::Node* RegPage = nullptr;
    engine::ui::Node* ErrorPage = nullptr;
    engine::ui::Text* TimerText = nullptr;
    engine::ui::Node* NormalTips = nullptr;
    engine::ui::Node* RecordingTips = nullptr;
    engine::ui::Node* RecordingEffect = nullptr;
    engine::ui::Node* RecordingEffectCircle1 = nullptr;
    engine::ui::Node* RecordingEffectCircle2 = nullptr;
    engine::ui::Node* PointingAni = nullptr;
    engine::ui::Node* DefaultAni = nullptr;
    engine::ui::Node* MicBtn = nullptr;
    std::unique_ptr<UiComponent::VoiceWav> VoiceWav;

    static constexpr int _timeoutSec = 15;

  private:
    void Build(engine::ui::Node& canvas);
    void BuildMic(engine::ui::Node& frame);
    void SetRecordStatus(bool isRecording, float duration);
    void RecordEffect(bool on, float duration);
    // Ends the recording and sends what it holds; nothing is sent when it holds nothing.
    void Finish(bool toastIfEmpty);
    void Abandon();
    void StopImageFades();
    void ShowTitle(bool waitingForMore);
    void ShowError();
    engine::Routine Countdown();
    engine::Routine Levels();
    engine::Routine RequestSpeechReg();
    void OnReply(const Models::Net::SpeechReqItem& item);
    void OnFailure(const std::string& message, int32_t code);
    static engine::ui::EventSystem* Events();
    // Screen pixels a canvas unit, for the drag distances.
    static float PixelsPerUnit();

    bool _isRecording = false;
    bool _lockMicBtn = false;
    std::unique_ptr<Commons::AudioRecord> _audioRecorder;
    std::vector<float> _sampleData;
    std::optional<Models::Net::SpeechReqItem> _speechContext;
    engine::ui::Vec2 _micBtnLastDragPos;
    engine::RoutineHandle _timeoutFunc;
    engine::RoutineHandle _voiceWavFunc;
    engine::RoutineHandle _requestFunc;
    engine::tween::SequencePtr _effectSeq;
};

}  // namespace KeltoProject::UiViews::Speech
