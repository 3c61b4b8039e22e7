#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject {

// The app's own question before a step that cannot be undone: a card over a dimmed screen with
// the question, 取消 and the step's own button. Enter confirms, Esc or a tap beside the card
// cancels; while it is open the pages below hear neither key.
class ConfirmDialog : public engine::Component, public engine::SingleInstance<ConfirmDialog> {
  public:
    // Builds the dialog ("ConfirmDialog") under parent, hidden.
    explicit ConfirmDialog(engine::ui::Node& parent);

    // Asks `question`; the button `confirm` runs `onConfirm` after the dialog has closed. A new
    // question replaces an open one.
    void Ask(const std::string& question, const std::string& confirm,
             std::function<void()> onConfirm);
    void BtnConfirm();
    void BtnCancel();
    bool IsOpen() const { return _open; }
    void Update() override;

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Question = nullptr;
    engine::ui::Node* ConfirmLabel = nullptr;

  private:
    void Build(engine::ui::Node& parent);
    void Close();

    std::function<void()> _onConfirm;
    bool _open = false;
};

}  // namespace KeltoProject
