/*
 * Builds a hidden question card once and reuses it for each question. Ask stores the action, fills
 * in the texts and shows the card; the buttons, the tap beside the card and the keys polled in
 * Update all end in BtnConfirm or BtnCancel, and both go through Close.
 */
#include "src/views/pages/global/ConfirmDialog.h"

#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/DialogKeys.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject {

namespace ui = engine::ui;

namespace {

// Buttons 360 wide centred at -200 and 200 cover -380 to -20 and 20 to 380, leaving a gap of 40
// between them.
ui::Node& DialogButton(ui::Node& card, const char* name, float x, const Look::Pair& look) {
    auto& button = card.Add(name).Anchor({0.5f, 0}).Pivot({0.5f, 0}).Pos({x, 56}).Size({360, 120});
    button.Image(look.ground).Radius(Look::Pill(120));
    return button;
}

void Label(ui::Node& button, const char* text, const Look::Pair& look) {
    // Ignores raycasts so that a tap on the text reaches the button.
    button.Add("Label").Stretch().Raycast(false).Text(
        text, Look::ButtonLabel().Colour(look.ink).Align(ui::HAlign::Center, ui::VAlign::Middle));
}

}  // namespace

ConfirmDialog::ConfirmDialog(ui::Node& parent) { Build(parent); }

void ConfirmDialog::Build(ui::Node& parent) {
    root = &parent.Add("ConfirmDialog").Stretch().Image(Look::Mask.WithAlpha(0.45f));
    root->OnClick([this] { BtnCancel(); });
    auto& card = root->Add("Card").Size({900, 420}).Image(Look::Card).Radius(Look::SheetRadius);
    card.Get<ui::Image>()->SetShadow(Look::PopupShadow);
    card.OnClick([] {});  // a tap on the card itself is not a tap beside it
    Question = &card.Add("Question").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -64});
    Question->Size({780, 150}).Raycast(false).Text(
        "", Look::Body().Colour(Look::MainOnCard.ink).Align(ui::HAlign::Center, ui::VAlign::Middle));
    auto& cancel = DialogButton(card, "BtnCancel", -200, Look::SecondaryButtonLabel);
    Label(cancel, "取消", Look::SecondaryButtonLabel);
    cancel.OnClick([this] { BtnCancel(); });
    auto& confirm = DialogButton(card, "BtnConfirm", 200, Look::DeleteStripLabel);
    Label(confirm, "", Look::DeleteStripLabel);
    ConfirmLabel = confirm.Find("Label");
    confirm.OnClick([this] { BtnConfirm(); });
    root->SetActive(false);
}

void ConfirmDialog::Ask(const std::string& question, const std::string& confirm,
                        std::function<void()> onConfirm) {
    // An earlier question's action is dropped here without being run.
    _onConfirm = std::move(onConfirm);
    _open = true;
    Question->Get<ui::Text>()->SetText(question);
    ConfirmLabel->Get<ui::Text>()->SetText(confirm);
    root->SetActive(true);
    root->SetAsLastSibling();
}

void ConfirmDialog::BtnConfirm() {
    // Taken out first because Close clears it. Closing before the call lets the action Ask a new
    // question, which a later Close would wipe out.
    auto then = std::move(_onConfirm);
    Close();
    if (then) then();
}

// The asker is not told of a cancel; its action is simply discarded.
void ConfirmDialog::BtnCancel() { Close(); }

void ConfirmDialog::Close() {
    _onConfirm = nullptr;
    _open = false;
    root->SetActive(false);
}

void ConfirmDialog::Update() {
    // While closed, the keys are left for others to take.
    if (_open) TakeDialogKeys([this] { BtnConfirm(); }, [this] { BtnCancel(); });
}

}  // namespace KeltoProject
