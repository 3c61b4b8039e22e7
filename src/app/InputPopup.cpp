/*
 * Builds a hidden card with one text field over a dimming mask, and lends it to one caller at a
 * time. Open stores the caller's callback, fills the field and shows the card. The buttons, the
 * field's own submit and cancel, and the keys taken in Update all end in BtnConfirm or BtnCancel.
 * Both go through Close, but only confirming runs the callback.
 */
#include "src/app/InputPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/DialogKeys.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::App {

namespace ui = engine::ui;

namespace {

// Returns the button's node so that the caller can chain its place and click handler. The label
// takes no raycasts, which leaves clicks to the button beneath it.
ui::Node& PillButton(ui::Node& parent, const char* name, const char* label, bool primary) {
    auto& button = parent.Add(name).Size({340, 120});
    button.Image(primary ? Look::PrimaryButton.ground : Look::Chosen.ground)
        .Radius(Look::Pill(120));
    button.Add("Label").Stretch().Raycast(false).Text(
        label, Look::Body()
                   .Size(44)
                   .Colour(primary ? Look::PrimaryButton.ink : Look::Chosen.ink)
                   .Align(ui::HAlign::Center));
    return button;
}

}  // namespace

InputPopup::InputPopup(ui::Node& parent) { Build(parent); }

void InputPopup::Build(ui::Node& parent) {
    root = &parent.Add("InputPopup").Stretch().Image(Look::Mask.WithAlpha(0.45f));
    auto& card =
        root->Add("Card").Pos({0, 200}).Size({920, 560}).Image(Look::Card).Radius(Look::CardRadius);
    Title = &card.Add("Title").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -56}).Size({800, 80});
    Title->Text("", Look::PageTitle().Size(52).Align(ui::HAlign::Center));
    Field = &card.Add("Field").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -170}).Size({800, 150});
    Field->Image(Look::PageBackground).Radius(Look::ButtonRadius);
    auto& text = Field->Add("Text").Stretch({32, 0}, {-32, 0}).Raycast(false);
    text.Text("", Look::Body().Align(ui::HAlign::Left));
    auto& placeholder = Field->Add("Placeholder").Stretch({32, 0}, {-32, 0}).Raycast(false);
    placeholder.Text("请输入", Look::Body().Colour(Look::Placeholder).Align(ui::HAlign::Left));
    auto& input = Field->Ensure<ui::InputField>();
    input.SetTextNode(text);
    input.SetPlaceholder(placeholder);
    input.OnSubmit = [this] { BtnConfirm(); };
    input.OnCancel = [this] { BtnCancel(); };
    // Centres 380 apart and widths of 340 leave a gap of 40 between the two buttons.
    PillButton(card, "BtnCancel", "取消", false).Anchor({0.5f, 0}).Pos({-190, 110}).OnClick([this] { BtnCancel(); });
    PillButton(card, "BtnConfirm", "确定", true).Anchor({0.5f, 0}).Pos({190, 110}).OnClick([this] { BtnConfirm(); });
    root->SetActive(false);
}

void InputPopup::Open(int id, const std::string& text, Done done) {
    // Opening again before an answer replaces the earlier callback, which then never runs.
    _done = std::move(done);
    _open = true;
    // Any id but 1 gets the feedback title, yet only 2 allows several lines: an id of 3 would show
    // that title over a single-line field.
    Title->Get<ui::Text>()->SetText(id == 1 ? "日程标题" : "意见反馈");
    auto& input = *Field->Get<ui::InputField>();
    input.multiLine = id == 2;
    input.SetTextWithoutNotify(text);
    root->SetActive(true);
    root->SetAsLastSibling();
    input.Select();
}

void InputPopup::Update() {
    // Keys the field did not take (it was left): the pop-up's, not the page's below it.
    if (_open) TakeDialogKeys([this] { BtnConfirm(); }, [this] { BtnCancel(); });
}

void InputPopup::BtnConfirm() {
    const std::string typed = Field->Get<ui::InputField>()->Value();
    // Taken out first because Close clears _done. Running it last, with the pop-up already closed,
    // lets the callback call Open again without Close wiping the new request.
    Done done = std::move(_done);
    Close();
    if (done) done(typed);
}

void InputPopup::BtnCancel() { Close(); }

// On cancel this drops the callback uncalled, so the caller hears nothing.
void InputPopup::Close() {
    _done = nullptr;
    _open = false;
    Field->Get<ui::InputField>()->Deactivate();
    root->SetActive(false);
}

}  // namespace KeltoProject::App
