#pragma once

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/Color.h"
#include "src/core/ViewPageEnum.h"
#include "src/core/router/MenuItemView.h"
#include "src/views/pages/global/Look.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {

// The bottom bar with the home and schedule tabs and the microphone between them: a tap opens
// the speech page, holding it for delayTime opens the page and starts recording at once. The bar
// is see-through over the companion on the home page and solid elsewhere.
class MenuBar : public engine::Component, public engine::SingleInstance<MenuBar> {
  public:
    // Builds the bar ("MenuBar") under `parent`.
    explicit MenuBar(engine::ui::Node& parent);

    void Init();
    void Display(bool isShow);
    void Switch(ViewPageEnum page);
    void Switch_lwp(ViewPageEnum page);
    void pauseSwitch(bool isToPause);
    void BtnHome() { Switch(ViewPageEnum::Home); }
    void BtnSchedule() { Switch(ViewPageEnum::Schedule); }
    void BtnMic();
    void BtnMicKeep();
    void OnpointDown();
    void OnpointUp();
    void OnpointExit();

    MenuItemView Home;
    MenuItemView Schedule;
    engine::ui::Node* root = nullptr;
    engine::ui::Node* Mask = nullptr;
    engine::ui::Node* Bg = nullptr;
    engine::ui::Node* MicBtn1 = nullptr;
    engine::ui::Node* MicBtn2 = nullptr;
    engine::ui::Node* button_mic = nullptr;
    engine::ui::Node* button_mic2 = nullptr;
    engine::ui::Color defaultColor = Look::PrimaryButton.ground;
    engine::ui::Color pressedColor = Look::PrimaryPressed.ground;
    ViewPageEnum status1 = ViewPageEnum::Home;
    float delayTime = 1;
    bool is_changeable = true;
    bool is_this = true;
    double time1 = 0;

private:
    void Build(engine::ui::Node& parent);
    engine::ui::Node& BuildMic(const char* name, const char* image, float size, float raise);
    void EnsureLayout(bool isHomePage);
    void ColourMic(engine::ui::Color color);
    void EnableInter(bool enable);
    engine::Routine LongPress();

    engine::RoutineHandle _pressFunc;
};

}  // namespace KeltoProject
