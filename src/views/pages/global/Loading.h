#pragma once

#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Global {

// The loading overlay: a spinner and a short text over a dimmed screen, catching every touch
// while a request runs. The spinner turns only while the overlay is shown.
class Loading : public engine::Component, public engine::SingleInstance<Loading> {
  public:
    // Builds "Loading" (with "Img" and "TextCmp") under parent, inactive and hidden.
    explicit Loading(engine::ui::Node& parent);
    ~Loading() override;

    // Activates the overlay's object.
    void Init();
    void Display(bool isShow);
    void Display(bool isShow, float duration);
    void Display(bool isShow, float duration, const std::string& text);
    // Shown with the panel over the middle of `area` instead of the screen's, where a page's
    // own title or buttons would lie under the screen's middle.
    void DisplayOver(const engine::ui::Node& area, float duration, const std::string& text);

    engine::ui::Node& Root() const;
    engine::ui::CanvasGroup& Group() const;
    bool Spinning() const;

    engine::ui::Text* TextCmp = nullptr;
    engine::ui::Node* Img = nullptr;

  private:
    void Build(engine::ui::Node& parent);
    void StopSpin();
    void StartSpin();

    engine::ui::Node* _panel = nullptr;
    engine::tween::SequencePtr _seq;
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiViews::Global
