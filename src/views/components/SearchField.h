#pragma once

#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class InputField;
class Node;
}  // namespace engine::ui

namespace KeltoProject::UiComponent {

// A search box: a text input with a hint and a clear button that shows once a search was typed.
class SearchField : public engine::Component {
  public:
    explicit SearchField(engine::ui::Node& parent, std::string placeholder = "",
                         std::string name = "SearchField");
    ~SearchField() override;

    // Connects the input and the clear button.
    void Init();
    // Gives the input the keyboard focus.
    void Select();

    engine::ui::Node& Root() const;

    engine::ui::InputField* InputField = nullptr;
    engine::ui::Node* CancelBtn = nullptr;
    std::function<void(const std::string&)> OnValueChange;
    std::function<void(const std::string&)> OnEnd;
    std::string Placeholder;

  private:
    engine::ui::Node* _placeholderNode = nullptr;
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiComponent
