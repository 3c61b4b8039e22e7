#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Component.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "src/models/ActivityData.h"
#include "src/views/schedule/CardCellItem.h"

namespace engine {
class DateTime;
}
namespace engine::ui {
class Node;
class RecyclingList;
}  // namespace engine::ui

namespace KeltoProject::UiViews::Schedule {

class CardCellView;
class CardContext;
class SchedulePage;

// The chosen day's cards under the calendar, unfinished ones first, on a recycling list. Every
// action on a card goes to the store, the host calendar and then a reload of the page.
class CardScroller : public engine::Component, public engine::ui::ListDataSource {
  public:
    static constexpr float BigCardHeight = 240;
    static constexpr float SmallCardHeight = 180;

    // Lays the list out under `parent` ("CardScroller", over the parent's whole rect).
    explicit CardScroller(engine::ui::Node& parent);
    ~CardScroller() override;

    void Start() override;

    // Shows the activities; selectDate plays no part.
    void NotifyUpdate(const std::vector<Models::ActivityPtr>& activities,
                      const engine::DateTime& selectDate);
    void HideAllBlock();
    // Room after the last card, so that it can scroll clear of what covers the list's foot.
    void SetEndInset(float inset);
    // Delete on the keyboard: asks for the selected card, then deletes it as its strip does.
    void AskDeleteSelected();
    void Select(int dataIndex);
    // The selected item's key, "" for none.
    const std::string& SelectedId() const { return _selectedId; }
    void BtnClickBlankArea() { HideAllBlock(); }

    int GetNumberOfCells(engine::ui::RecyclingList& list) override;
    float GetCellViewSize(engine::ui::RecyclingList& list, int dataIndex) override;
    engine::ui::ListCell& GetCellView(engine::ui::RecyclingList& list, int dataIndex,
                                      int cellIndex) override;

    const std::vector<CardCellItem>& Items() const { return _data; }
    std::vector<CardCellView*> ActiveCards() const;

    SchedulePage* schedulePage = nullptr;
    engine::ui::Node* root = nullptr;
    engine::ui::RecyclingList* Scroller = nullptr;
    engine::ui::Node* TemplateText = nullptr;

  private:
    void Build(engine::ui::Node& parent);
    void ClickDetail(int dataIndex);
    void ClickChangeStatus(int dataIndex);
    void ClickDelete(int dataIndex);
    void Delete(const Models::ActivityPtr& act);
    void AskDelete(const Models::ActivityPtr& act);
    void OpenMenu(int dataIndex, engine::ui::Vec2 at);
    int IndexOf(const std::string& localId) const;
    void NotifyCloseOtherBlock(int dataIndex);
    void Reload();
    float MeasureTitle(const std::string& title);
    bool IsBigTitle(const std::string& title);
    engine::Routine ReloadTextNextFrame();

    std::vector<CardCellItem> _data;
    std::string _selectedId;
    CardContext* _context = nullptr;
    float _originTextHeight = 0;
    // Laying a title out is the dear part of a reload; a day's repeating items come back on
    // every day, and a reload after a tap shows the same titles again.
    std::unordered_map<std::string, bool> _bigTitles;
    engine::RoutineHandle _reloadTextFunc;
};

}  // namespace KeltoProject::UiViews::Schedule
