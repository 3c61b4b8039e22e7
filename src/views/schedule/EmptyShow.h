#pragma once

namespace engine::ui {
class CanvasGroup;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

// The picture and the line shown when the chosen day has nothing: large under the folded
// calendar, small under the unfolded one.
class EmptyShow {
  public:
    static constexpr float ScaleIconMaxValue = 1.47f;
    static constexpr float ScaleTextMinValue = 0.875f;
    static constexpr float MaxIconPosY = -435;
    static constexpr float MinIconPosY = -84;
    static constexpr float MaxTextPosY = -924;
    static constexpr float MinTextPosY = -408;

    // Lays the view out under `parent` ("EmptyShowView", over the parent's whole rect), hidden.
    explicit EmptyShow(engine::ui::Node& parent);

    void SetStatus(bool isBigSize);
    void ChangeStatus(bool isBigSize, float duration);
    void Display(bool isShow, float duration, bool isBigSize);

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Icon = nullptr;
    engine::ui::Node* Tips = nullptr;
    engine::ui::CanvasGroup* Canvas = nullptr;

  private:
    void Build(engine::ui::Node& parent);
    void KillTweens();
};

}  // namespace KeltoProject::UiViews::Schedule
