/*
 * Feeds the day's items to a recycling list and carries out what the cards ask for. NotifyUpdate
 * sorts the items into _data, measures their titles and reloads; the list then pulls counts,
 * heights and cards from here. Start connects the list and fills CardContext, so the cards' taps,
 * drags and menus reach this object only after it has run. Requests come back as data indexes, are
 * turned into activities, and changes end by asking schedulePage for the schedule again. The
 * chosen card is remembered by id, because indexes change with each update.
 */
#include "src/views/schedule/CardScroller.h"

#include <functional>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/NativeWrapper.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/schedule/ScheduleWriter.h"
#include "src/views/pages/global/ContextMenu.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/schedule/CardCellView.h"
#include "src/views/schedule/CardContext.h"
#include "src/views/schedule/SchedulePage.h"
#include "src/views/schedule/ScheduleSave.h"
#include "src/schedule/ScheduleTitle.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;
using Commons::EventBus;
using Commons::EventSet;
using Commons::NativeWrapper;
using Controllers::KeltoFileSystem;

namespace {

constexpr const char* kBigCard = "BigCard";
constexpr const char* kSmallCard = "SmallCard";
// The last card clears the menu bar; the schedule page sets the room its add button needs.
constexpr float kListEndPadding = 300;
// Beyond this many titles the remembered sizes start afresh.
constexpr size_t kMaxRememberedTitles = 4096;

}  // namespace

CardScroller::CardScroller(ui::Node& parent) {
    Build(parent);
}

CardScroller::~CardScroller() {
    // The callbacks capture this, so they must go with it. _context is still null if Start has not
    // run, and the list is detached only while it points here.
    if (_context) _context->Clear();
    if (Scroller && Scroller->DataSource() == this) Scroller->SetDataSource(nullptr);
}

void CardScroller::SetEndInset(float inset) {
    Scroller->paddingAfter = inset;
}

void CardScroller::Build(ui::Node& parent) {
    root = &parent.Add("CardScroller").Stretch();
    Scroller = &root->Ensure<ui::RecyclingList>();
    Scroller->paddingBefore = 6;
    Scroller->paddingAfter = kListEndPadding;
    root->OnPointerClick([this](ui::PointerEvent&) { BtnClickBlankArea(); });
    // The name and the flag belong together: GetCellView picks the template by isBigSize, and the
    // flag sizes the title box.
    Scroller->RegisterTemplate(kBigCard, [](ui::Node& content) {
        return std::make_unique<CardCellView>(content.Add(kBigCard), true);
    });
    Scroller->RegisterTemplate(kSmallCard, [](ui::Node& content) {
        return std::make_unique<CardCellView>(content.Add(kSmallCard), false);
    });

    // Measures titles at the width and in the style of a card's title.
    TemplateText = &parent.Add("TemplateText").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    // The left inset is 40 + 300 = 340 and the right one 40 + 44 = 84. In a row 1080 wide a title
    // is measured at 656, the same as on the card (1080 - 80 - 344).
    TemplateText->Offsets({CardCellView::SideInset + CardCellView::TitleLeft, -400},
                          {-(CardCellView::SideInset + CardCellView::TitleRight), 0});
    TemplateText->Text("", Look::CardTitle().Align(ui::HAlign::Left, ui::VAlign::Top));
    TemplateText->SetActive(false);
}

void CardScroller::Start() {
    // Fills _originTextHeight before any real title is measured. IsBigTitle compares with it in
    // the same expression that calls MeasureTitle, and C++ does not fix which side is read first.
    MeasureTitle("");
    Scroller->SetDataSource(this);
    _context = &CardContext::GetInstance();
    _context->ClickDetail = [this](int i) { ClickDetail(i); };
    _context->ClickChangeStatus = [this](int i) { ClickChangeStatus(i); };
    _context->ClickDelete = [this](int i) { ClickDelete(i); };
    _context->NotifyCloseOtherBlock = [this](int i) { NotifyCloseOtherBlock(i); };
    _context->Select = [this](int i) { Select(i); };
    _context->OpenMenu = [this](int i, ui::Vec2 at) { OpenMenu(i, at); };
    _context->OnBeginDrag = [this](ui::PointerEvent& ev) { Scroller->BeginDrag(ev); };
    _context->OnDrag = [this](ui::PointerEvent& ev) { Scroller->Drag(ev); };
    _context->OnEndDrag = [this](ui::PointerEvent& ev) { Scroller->EndDrag(ev); };
}

float CardScroller::MeasureTitle(const std::string& title) {
    auto& text = *TemplateText->Get<ui::Text>();
    // The height of a one-line sample is taken once as the reference; 0 or less means it is not
    // taken yet.
    if (_originTextHeight <= 0) {
        text.SetText("模版");
        _originTextHeight = text.PreferredHeight();
    }
    text.SetText(title);
    return text.PreferredHeight();
}

bool CardScroller::IsBigTitle(const std::string& title) {
    // Measuring lays the text out, so answers are kept by title, and items with the same title
    // share one.
    if (const auto known = _bigTitles.find(title); known != _bigTitles.end()) return known->second;
    if (_bigTitles.size() >= kMaxRememberedTitles) _bigTitles.clear();
    const bool big = MeasureTitle(title) > _originTextHeight;
    _bigTitles.emplace(title, big);
    return big;
}

// Drops null entries, which the rest of the class relies on, and puts finished items last without
// changing the order inside either group: A done, B open, C done, D open becomes B, D, A, C.
void CardScroller::NotifyUpdate(const std::vector<Models::ActivityPtr>& activities,
                                const engine::DateTime&) {
    std::vector<CardCellItem> unfinished, finished;
    for (const auto& act : activities) {
        if (!act) continue;
        const bool isFinish = act->IsFinish();
        // Capped the same way as in CardCellView::ReloadText, so the text measured is the text
        // shown.
        const bool big =
            IsBigTitle(Controllers::ScheduleTitle::Capped(act->Name.value_or("")));
        (isFinish ? finished : unfinished).push_back({act, isFinish, big});
    }
    _data = std::move(unfinished);
    _data.insert(_data.end(), finished.begin(), finished.end());
    // The selection survives an update as long as its item is still there.
    if (IndexOf(_selectedId) < 0) _selectedId.clear();
    Reload();
}

void CardScroller::Reload() {
    Scroller->SetDataSource(this);
    Scroller->ReloadData(0);
    // Stops the pass of an earlier reload, so that quick updates do not pile up text passes.
    StopRoutine(_reloadTextFunc);
    _reloadTextFunc = StartRoutine(ReloadTextNextFrame());
}

// Titles are cut to their box only once the layout has sized it.
engine::Routine CardScroller::ReloadTextNextFrame() {
    co_await engine::NextFrame();
    // The cards are looked up after the wait, so the pass reaches those in use in this frame, not
    // those of the frame before.
    for (CardCellView* card : ActiveCards()) card->ReloadText();
}

std::vector<CardCellView*> CardScroller::ActiveCards() const {
    std::vector<CardCellView*> out;
    for (ui::ListCell* cell : Scroller->ActiveCells()) {
        if (auto* card = dynamic_cast<CardCellView*>(cell)) out.push_back(card);
    }
    return out;
}

void CardScroller::HideAllBlock() {
    for (CardCellView* card : ActiveCards()) card->ShowNoneBlock(false);
}

void CardScroller::NotifyCloseOtherBlock(int dataIndex) {
    for (CardCellView* card : ActiveCards()) {
        if (card->DataIndex() != dataIndex) card->ShowNoneBlock(false);
    }
}

int CardScroller::GetNumberOfCells(ui::RecyclingList&) {
    return static_cast<int>(_data.size());
}

float CardScroller::GetCellViewSize(ui::RecyclingList&, int dataIndex) {
    // Must go by the same flag as the template in GetCellView, or a card would get a row of the
    // wrong height.
    return _data.at(static_cast<size_t>(dataIndex)).isBigSize ? BigCardHeight : SmallCardHeight;
}

ui::ListCell& CardScroller::GetCellView(ui::RecyclingList& list, int dataIndex, int) {
    const CardCellItem& item = _data.at(static_cast<size_t>(dataIndex));
    auto& card = list.GetCellView<CardCellView>(item.isBigSize ? kBigCard : kSmallCard);
    card.SetData(item);
    // Set either way, since a recycled card may still wear the tint. The test for an empty id
    // keeps an item with an empty id from looking chosen when nothing is.
    card.SetSelected(!_selectedId.empty() && item.activity->LocalId == _selectedId);
    return card;
}

void CardScroller::ClickDetail(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    std::function<void(Models::ActivityPtr)> done = [this](Models::ActivityPtr) {
        if (schedulePage) schedulePage->RequestSchedule();
    };
    EventBus::EmitWithData(EventSet::OpenAddSchedule,
                           {std::move(done), _data[static_cast<size_t>(dataIndex)].activity});
}

void CardScroller::ClickChangeStatus(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    auto* store = KeltoFileSystem::GetInstance();
    if (!store) return;
    // A copy, not a reference into _data, which an update replaces.
    const Models::ActivityPtr act = _data[static_cast<size_t>(dataIndex)].activity;
    // The new state is the opposite of the item's state now, not of the isFinish noted at the last
    // update.
    SavedOrTold([&] { store->ChangeStatus(act, !act->IsFinish()); });
    NativeWrapper::RefreshWidgetData();
    if (schedulePage) schedulePage->RequestSchedule();
}

void CardScroller::ClickDelete(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    Delete(_data[static_cast<size_t>(dataIndex)].activity);
}

void CardScroller::Delete(const Models::ActivityPtr& act) {
    if (!act) return;
    DeleteAndTell(act);
    if (schedulePage) schedulePage->RequestSchedule();
}

// Gives -1 for an empty id or an item that has gone; callers rely on that to do nothing.
int CardScroller::IndexOf(const std::string& localId) const {
    if (localId.empty()) return -1;
    for (size_t i = 0; i < _data.size(); ++i) {
        if (_data[i].activity->LocalId == localId) return static_cast<int>(i);
    }
    return -1;
}

void CardScroller::Select(int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    // An item without an id leaves the selection empty; IndexOf then gives -1 and the tint goes
    // from the cards.
    _selectedId = _data[static_cast<size_t>(dataIndex)].activity->LocalId.value_or("");
    for (CardCellView* card : ActiveCards())
        card->SetSelected(card->DataIndex() == IndexOf(_selectedId));
}

void CardScroller::AskDelete(const Models::ActivityPtr& act) {
    AskAndDelete(act, [this] {
        if (schedulePage) schedulePage->RequestSchedule();
    });
}

void CardScroller::AskDeleteSelected() {
    const int index = IndexOf(_selectedId);
    if (index >= 0) AskDelete(_data[static_cast<size_t>(index)].activity);
}

// The strips' actions, by mouse: the same words, the same paths.
void CardScroller::OpenMenu(int dataIndex, ui::Vec2 at) {
    auto* menu = ContextMenu::GetInstance();
    if (!menu || dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return;
    Select(dataIndex);
    const CardCellItem& item = _data[static_cast<size_t>(dataIndex)];
    const Models::ActivityPtr act = item.activity;
    std::vector<ContextMenu::Item> items;
    // The index is looked up when the entry is picked, as the list may have changed while the menu
    // was open. If the item has gone, ClickChangeStatus gets -1 and returns.
    items.push_back({item.isFinish ? "撤销" : "完成", [this, act] { ClickChangeStatus(IndexOf(act->LocalId.value_or(""))); }});
    if (!item.isFinish) items.push_back({"编辑", [this, act] { ClickDetail(IndexOf(act->LocalId.value_or(""))); }});
    // This goes through AskDelete with the item itself, while the strip's button calls Delete
    // directly by index.
    items.push_back({"删除", [this, act] { AskDelete(act); }, true});
    menu->Open(at, std::move(items));
}

}  // namespace KeltoProject::UiViews::Schedule
