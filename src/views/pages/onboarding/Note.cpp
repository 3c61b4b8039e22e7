#include "src/views/pages/onboarding/Note.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/CommonUtils.h"
#include "src/core/DateText.h"
#include "src/core/Main.h"
#include "src/core/router/ViewRouter.h"
#include "src/views/pages/global/UiCommonUtils.h"

namespace KeltoProject::UiViews::Global::EveryDayNote {

namespace ui = engine::ui;
using Commons::CommonUtils;
using Commons::UiCommonUtils;

namespace {

float ColumnHeight(const ui::Node& column) {
    const auto* text = column.Get<ui::Text>();
    return text->PreferredHeightAt(column.RectSize().x);
}

}  // namespace

Note::Note(ui::Node& parent) {
    Build(parent);
    if (const auto json = engine::Resources::LoadText("Json/note")) {
        _noteList = NoteData::ParseList(*json);
    } else {
        engine::Log::Warning("Json/note is missing");
    }
}

Note::~Note() {
    if (ui::Node* root = _root.Get()) root->Destroy();
}

void Note::Init() {
    _root.Get()->SetActive(true);
    HandleNotch();
}

void Note::HandleNotch() {
    const float h = Main::StatusBarInset();
    CloseBtn->SetAnchoredPosition({CloseBtn->AnchoredPosition().x, -(h + 50)});
}

bool Note::NeedShow() {
    const std::string stored = engine::Preferences::GetString(_saveKey);
    if (stored.empty()) {
        // Just installed: the first check stays quiet and makes the next one due.
        StoreShownAt(CommonUtils::ToTimeStamp(engine::DateTime::Now().AddDays(-1)));
        return false;
    }
    uint32_t timeStamp = 0;
    const auto [end, error] =
        std::from_chars(stored.data(), stored.data() + stored.size(), timeStamp);
    if (error != std::errc{} || end != stored.data() + stored.size()) {
        // A value we cannot read says nothing about today: show the note, which rewrites it.
        engine::Log::Warning("LastDayNoteTime is not a time stamp");
        return true;
    }
    return !CommonUtils::IsToday(CommonUtils::TimeStampToDateTime(timeStamp));
}

void Note::StoreShownAt(int64_t timeStamp) {
    engine::Preferences::SetString(_saveKey, std::to_string(timeStamp));
}

void Note::Display(bool isShow, float duration, bool needAutoExit) {
    CloseBtn->SetActive(false);
    isForNote = true;
    FeedBackTip->SetActive(false);
    NoteTip->SetActive(true);
    DisplayNormal(isShow, duration);
    if (!isShow) return;
    StoreShownAt(CommonUtils::ToTimeStamp(engine::DateTime::Now()));
    if (needAutoExit) StartAutoExit();
}

void Note::DisplayForFeedBack(bool isShow, float duration) {
    CloseBtn->SetActive(true);
    isForNote = false;
    FeedBackTip->SetActive(true);
    NoteTip->SetActive(false);
    DisplayNormal(isShow, duration);
}

void Note::DisplayNormal(bool isShow, float duration) {
    _showing = isShow;
    if (!isShow) {
        UiCommonUtils::DisplayCanvas(*Canvas, false, duration);
        if (auto* router = ViewRouter::GetInstance()) router->JumpTo(ViewPageEnum::Home);
        return;
    }
    ui::Node& root = *_root.Get();
    if (!root.ActiveSelf()) root.SetActive(true);
    UiCommonUtils::DisplayCanvas(*Canvas, true, duration);
    ShowDate();
    if (_noteList.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, _noteList.size() - 1);
    LayoutNote(_noteList[pick(_random)]);
}

void Note::LayoutNote(const NoteData& note) {
    auto setText = [](ui::Node& label, const std::string& text) {
        label.Get<ui::Text>()->SetText(text);
    };
    if (note.IsOneLine()) {
        setText(*s3, note.s1);
        s1->SetActive(false);
        s2->SetActive(false);
        s3->SetActive(true);
        Compose(*s3, ColumnHeight(*s3));
        return;
    }
    setText(*s1, note.s1);
    setText(*s2, note.s2);
    s1->SetActive(true);
    s2->SetActive(true);
    s3->SetActive(false);
    s1->SetPivot({0.5f, 0.5f});
    s2->SetPivot({0.5f, 0.5f});
    const auto l1 = static_cast<long>(NoteData::Length(note.s1));
    const auto l2 = static_cast<long>(NoteData::Length(note.s2));
    // Vertical lines are read from the right: the first line takes the right column and the
    // second follows to its left. Lines of nearly equal length are staggered, as a couplet is
    // written, the second one set lower.
    const float y = std::labs(l1 - l2) <= 1 ? -_lineHeightGap : 0;
    s1->SetAnchoredPosition(_centerLayoutS1Pos + ui::Vec2{_textGap, 0});
    s2->SetAnchoredPosition(_centerLayoutS1Pos + ui::Vec2{0, y});
    Compose(*s2, std::max(ColumnHeight(*s1), ColumnHeight(*s2) - y));
}

void Note::Compose(const ui::Node& last, float blockHeight) {
    // The columns hang from their tops; the lines' rect moves so the written block sits a little
    // above the card's middle, whatever the note's length.
    const float columnTop = _centerLayoutS1Pos.y + last.RectSize().y / 2;
    _lines->SetAnchoredPosition({0, 80 - (columnTop - _lines->RectSize().y / 2) + blockHeight / 2});
    const float lastTop = last.AnchoredPosition().y + last.RectSize().y / 2;
    _seal->SetAnchoredPosition({last.AnchoredPosition().x, lastTop - ColumnHeight(last) - 48});
}

void Note::ShowDate() {
    const engine::DateTime now = engine::DateTime::Now();
    _date->Get<ui::Text>()->SetText(Commons::DateText::MonthDay(now) + " · " +
                                    Commons::DateText::Weekday(now));
}

void Note::StartAutoExit() {
    is_auto = true;
    // One pending close at a time: a second start must not close (and finish) twice.
    StopRoutine(_autoExitFunc);
    _autoExitFunc = StartRoutine(AutoExit());
}

engine::Routine Note::AutoExit() {
    co_await engine::Wait(kAutoExitSeconds);
    if (!is_auto || !_showing) co_return;
    is_auto = false;
    Finish();
}

bool Note::TakeBackKey() {
    if (!_showing || isForNote) return false;
    BtnExit();
    return true;
}

void Note::BtnExit() {
    // A card already on its way out has finished once; a second press must not finish it again.
    if (!_showing) return;
    is_auto = false;
    StopRoutine(_autoExitFunc);
    Finish();
}

void Note::Finish() {
    DisplayNormal(false, 0.2f);
    if (isForNote && OnNoteFinish) OnNoteFinish();
}

}  // namespace KeltoProject::UiViews::Global::EveryDayNote
