#pragma once

#include <functional>
#include <string>

#include "engine/ui/Element.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {

// A one-line (or multi-line) text entry. A tap focuses it; typed text (from the window's IME)
// goes to the focused field; Enter (one-line), Esc or a tap elsewhere ends editing. The text node
// shows the text, the placeholder node is active exactly while the text is empty.
class InputField : public Element {
  public:
    explicit InputField(Node& owner);
    ~InputField() override;

    std::function<void(const std::string&)> OnValueChanged;
    std::function<void(const std::string&)> OnEndEdit;
    // Enter and Esc while editing: editing ends (OnEndEdit), then these run. With OnSubmit set,
    // a multi-line field takes Shift+Enter for a new line.
    std::function<void()> OnSubmit;
    std::function<void()> OnCancel;
    int characterLimit = 0;  // UTF-16 units, 0 = none
    bool multiLine = false;

    const std::string& Value() const { return _text; }
    // Sets the text and calls OnValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    void SetTextNode(Node& textNode);
    void SetPlaceholder(Node& placeholderNode);
    Node* Placeholder() const { return _placeholder.Get(); }
    Node* TextNode() const { return _textNode.Get(); }

    bool Focused() const;
    // Gives the field the keyboard focus.
    void Select();
    // Ends editing (OnEndEdit) if focused.
    void Deactivate();

    // Editing, called by the event system while focused.
    void Insert(const std::string& utf8);
    void Backspace();

  private:
    void Show();

    std::string _text;
    NodeRef _textNode;
    NodeRef _placeholder;
};

}  // namespace engine::ui
