#pragma once

#include "engine/base/Component.h"
#include "src/core/IPage.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiViews::Speech {

// The speech overlay that turns a sentence into a schedule item. So far its heading and the way
// out; the recorder and the server round trip are not here yet, so pressing records nothing.
class SpeechRegPage : public engine::Component, public IPage {
public:
    // Lays the page out under `parent`; its root node is "SpeechRegPage".
    explicit SpeechRegPage(engine::ui::Node& parent);
    ~SpeechRegPage() override;
    static SpeechRegPage* GetInstance() { return _instance; }


    void Init() override;
    void Display(bool isShow) override { Display(isShow, 0); }
    void Display(bool isShow, float duration);
    // Ignored while a recording is being sent.
    void BtnExit();
    void BtnSafeTips();
    // The microphone button's press; there is no recorder yet.
    void PointerDown() {}

    // Recording was started from the menu bar's long press.
    bool is_auto = false;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Title = nullptr;
    engine::ui::Node* MicBtn = nullptr;

private:
    void Build(engine::ui::Node& canvas);
    static inline SpeechRegPage* _instance = nullptr;
    bool _lockMicBtn = false;
};

}  // namespace KeltoProject::UiViews::Speech
