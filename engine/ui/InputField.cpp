/*
 * Keeps the text of an entry field and mirrors it into a text node and a placeholder node. Insert
 * and Backspace go through SetText, which applies the limit, refreshes the nodes with Show and
 * then notifies. Focus is not stored here: the canvas's event system holds it, and the focus
 * methods ask or tell that.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

InputField::InputField(Node& owner) : Element(owner) {
    owner.Handlers().click = [this](PointerEvent&) { Select(); };
}

InputField::~InputField() = default;

void InputField::SetText(std::string text) {
    // Cut before the comparison, so adding "d" to "abc" with a limit of 3 gives "abc" again and no
    // notification.
    if (characterLimit > 0 && Utf16Length(text) > characterLimit)
        text = Utf16Prefix(text, characterLimit);
    if (text == _text) return;
    _text = std::move(text);
    Show();
    if (OnValueChanged) OnValueChanged(_text);
}

// Takes the text as given, without applying the character limit.
void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Show();
}

void InputField::SetTextNode(Node& textNode) {
    _textNode = textNode.Ref();
    Show();
}

void InputField::SetPlaceholder(Node& placeholderNode) {
    _placeholder = placeholderNode.Ref();
    Show();
}

bool InputField::Focused() const {
    Canvas* canvas = Owner().GetCanvas();
    return canvas && canvas->Events().Focused() == this;
}

void InputField::Select() {
    if (Canvas* canvas = Owner().GetCanvas()) canvas->Events().SetFocus(this);
}

void InputField::Deactivate() {
    if (!Focused()) return;
    Owner().GetCanvas()->Events().SetFocus(nullptr);
}

void InputField::Insert(const std::string& utf8) {
    std::string add = utf8;
    if (!multiLine) std::erase(add, '\n');
    SetText(_text + add);
}

void InputField::Backspace() {
    // The prefix never splits a character, so a surrogate pair goes as a whole.
    const int units = Utf16Length(_text);
    if (units > 0) SetText(Utf16Prefix(_text, units - 1));
}

void InputField::Show() {
    // Either node may be unset, since the two setters are called separately and each ends in Show.
    if (Node* t = _textNode.Get()) t->Text(_text);
    if (Node* p = _placeholder.Get()) p->SetActive(_text.empty());
    Changed();
}

}  // namespace engine::ui
