/*
 * Builds a pill-shaped search box from an icon, a text input with placeholder and a cancel button,
 * and passes the input's events on to its owner. The constructor creates the nodes and calls Init
 * last, because Init wires up the input, the button and the placeholder. The button's visibility
 * follows the text as it stood at the end of an edit.
 */
#include "src/views/components/SearchField.h"

#include "engine/ui/Button.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"
#include "engine/ui/TextStyle.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiComponent {

using engine::ui::Color;
using engine::ui::Node;

namespace {

constexpr float kHeight = 96;

// Text and placeholder share this style and differ only in colour, so both sit at the same spot.
engine::ui::TextStyle FieldStyle(Color color) {
    return Look::Body()
        .Colour(color)
        .Align(engine::ui::HAlign::Left, engine::ui::VAlign::Middle)
        .Wrap(engine::ui::TextWrap::None);
}

}  // namespace

SearchField::SearchField(Node& parent, std::string placeholder, std::string name)
    : Placeholder(std::move(placeholder)) {
    Node& root = parent.Add(std::move(name))
                     .Size({840, kHeight})
                     .Image(Look::Card)
                     .Radius(Look::Pill(kHeight));
    root.Ensure<engine::ui::Image>().SetShadow(Look::CardShadow);
    root.Raycast(false);
    _root = root.Ref();
    root.Add("SearchIcon")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({28, 0})
        .Size({48, 48})
        .Icon("search", 48, Look::TextSecondary);
    // The 96 on each side keeps the text clear of its neighbours: the icon ends at 28 + 48 = 76
    // from the left, the button starts 16 + 72 = 88 from the right.
    Node& input = root.Add("InputField").Stretch({96, 0}, {-96, 0});
    InputField = &input.Ensure<engine::ui::InputField>();
    Node& text = input.Add("Text").Stretch().Text("", FieldStyle(Look::TextMain));
    _placeholderNode = &input.Add("Placeholder").Stretch().Text("", FieldStyle(Look::Placeholder));
    InputField->SetTextNode(text);
    InputField->SetPlaceholder(*_placeholderNode);
    CancelBtn = &root.Add("CancelBtn")
                     .Anchor({1, 0.5f})
                     .Pivot({1, 0.5f})
                     .Pos({-16, 0})
                     .Size({72, 72})
                     .Icon("close", 44, Look::TextSecondary);
    Init();
}

SearchField::~SearchField() {
    // The node may already have gone with its parent, so the reference is checked first.
    if (Node* root = _root.Get()) root->Destroy();
}

Node& SearchField::Root() const {
    return *_root.Get();
}

void SearchField::Init() {
    InputField->OnValueChanged = [this](const std::string& text) {
        // OnValueChange is looked up at each call, so it can be set after construction; while it
        // is empty, changes are dropped.
        if (OnValueChange) OnValueChange(text);
    };
    InputField->OnEndEdit = [this](const std::string& text) {
        // The button is updated here and not on each keystroke, so it appears once an edit ends
        // with text left.
        CancelBtn->SetActive(!text.empty());
        if (OnEnd) OnEnd(text);
    };
    CancelBtn->OnClick([this] {
        InputField->SetText("");
        // Hidden directly, without waiting for the end of another edit.
        CancelBtn->SetActive(false);
    });
    CancelBtn->SetActive(false);
    _placeholderNode->Text(Placeholder);
}

void SearchField::Select() {
    InputField->Select();
}

}  // namespace KeltoProject::UiComponent
