/*
 * Checks a search box made of an input field, a hint and a clear button. Text enters through the
 * canvas events, as from a keyboard, and the fixture records what OnValueChange and OnEnd report.
 * The clear button follows the end of an edit, not the typing, so tests that need it must first
 * call Deactivate on the input.
 */
#include "src/views/components/SearchField.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/src/views/pages/global/UiScene.h"

namespace KeltoProject::UiComponent {
namespace {

class SearchFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _app.scene.Start();
        _field.OnValueChange = [this](const std::string& text) { _changes.push_back(text); };
        _field.OnEnd = [this](const std::string& text) { _ends.push_back(text); };
    }

    Testing::UiScene _app;
    // Must follow _app, whose scene and root its initialiser uses.
    SearchField& _field = _app.scene.Add<SearchField>(_app.Root(), "搜索日程");
    std::vector<std::string> _changes;
    std::vector<std::string> _ends;
};

TEST_F(SearchFieldTest, StartsWithTheHintAndNoClearButton) {
    EXPECT_FALSE(_field.CancelBtn->ActiveSelf());
    engine::ui::Node* placeholder = _field.InputField->Placeholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->ActiveSelf());
    EXPECT_EQ(placeholder->Get<engine::ui::Text>()->Value(), "搜索日程");
}

// Each report carries the whole text so far, not just the new part: the second input adds one
// character and the report holds both.
TEST_F(SearchFieldTest, TypingReportsEveryChange) {
    _field.Select();
    EXPECT_TRUE(_field.InputField->Focused());
    _app.Canvas().Events().TextInput("开");
    _app.Canvas().Events().TextInput("会");
    EXPECT_EQ(_changes, (std::vector<std::string>{"开", "开会"}));
    EXPECT_FALSE(_field.CancelBtn->ActiveSelf());  // shown when editing ends, not while typing
}

// Deactivate ends the edit and triggers OnEnd. The second round clears the text first and then
// ends another edit, so the button has to be hidden again by that end.
TEST_F(SearchFieldTest, FinishingAnEditShowsTheClearButtonOnlyWithText) {
    _field.Select();
    _app.Canvas().Events().TextInput("周报");
    _field.InputField->Deactivate();
    EXPECT_EQ(_ends, (std::vector<std::string>{"周报"}));
    EXPECT_TRUE(_field.CancelBtn->ActiveSelf());

    _field.InputField->SetText("");
    _field.Select();
    _field.InputField->Deactivate();
    EXPECT_EQ(_ends.back(), "");
    EXPECT_FALSE(_field.CancelBtn->ActiveSelf());
}

// The edit is ended first because the button cannot be tapped until it is shown. Clearing counts
// as a change, so listeners receive an empty text, and the hint returns.
TEST_F(SearchFieldTest, ClearButtonEmptiesTheTextAndHidesItself) {
    _field.Select();
    _app.Canvas().Events().TextInput("周报");
    _field.InputField->Deactivate();
    ASSERT_TRUE(_field.CancelBtn->ActiveSelf());

    _app.TapCentre(*_field.CancelBtn);
    EXPECT_EQ(_field.InputField->Value(), "");
    EXPECT_EQ(_changes.back(), "");
    EXPECT_FALSE(_field.CancelBtn->ActiveSelf());
    EXPECT_TRUE(_field.InputField->Placeholder()->ActiveSelf());
}

}  // namespace
}  // namespace KeltoProject::UiComponent
