#pragma once

#include "engine/ui/Element.h"

namespace engine::ui {

// Group opacity and input switch of a subtree. Alphas multiply down the tree. A subtree under a
// group with blocksRaycasts off is invisible to hits (touches go through to what lies below); under
// a group with interactable off, hits still land (and stop there) but no handler in it is called.
class CanvasGroup : public Element {
  public:
    using Element::Element;

    float Alpha() const { return _alpha; }
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetAlpha(float alpha);
    void SetInteractable(bool on);
    void SetBlocksRaycasts(bool on);

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine::ui
