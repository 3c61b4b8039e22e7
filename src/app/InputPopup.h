#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::App {

// The desktop's stand-in for the phone's text-input pop-up: a modal card with one text field.
// Confirming hands the typed text to the host, which sends it on to the app as a message.
// While it is open it has the keys: the page below hears neither Enter nor Esc.
class InputPopup : public engine::Component {
public:
    using Done = std::function<void(const std::string& typed)>;

    // Builds the pop-up ("InputPopup") under parent, hidden.
    explicit InputPopup(engine::ui::Node& parent);

    // id 1: a schedule title, 2: feedback; `text` is shown pre-filled.
    void Open(int id, const std::string& text, Done done);
    // Enter confirms and Esc cancels, typing or not.
    void Update() override;
    void BtnConfirm();
    void BtnCancel();
    bool IsOpen() const { return _open; }

    engine::ui::Node* root = nullptr;
    engine::ui::Node* Title = nullptr;
    engine::ui::Node* Field = nullptr;

private:
    void Build(engine::ui::Node& parent);
    void Close();

    Done _done;
    bool _open = false;
};

}  // namespace KeltoProject::App
