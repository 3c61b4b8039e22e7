#pragma once

#include <string>
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingList.h"

namespace KeltoProject::UiComponent {

// One number wheel: the data source of its looping list. The value in the middle of the visible
// rows is the chosen one.
class AbstractScrollerController : public engine::ui::ListDataSource {
  public:
    static constexpr float kCellSize = 75;
    // The template every wheel's cells are made from.
    static constexpr const char* kCellIdentifier = "NumCellView";

    AbstractScrollerController(engine::ui::RecyclingList* scroller,
                               engine::ui::RecyclingList::CellFactory view);
    ~AbstractScrollerController() override;

    engine::ui::ListCell& GetCellView(engine::ui::RecyclingList& scroller, int dataIndex,
                                      int cellIndex) override;
    float GetCellViewSize(engine::ui::RecyclingList& scroller, int dataIndex) override;
    int GetNumberOfCells(engine::ui::RecyclingList& scroller) override;
    virtual void ScrollerSnapped(engine::ui::RecyclingList& scroller, int cellIndex, int dataIndex,
                                 engine::ui::ListCell* cellView);
    virtual void ScrollingChanged(engine::ui::RecyclingList& scroller, bool scrolling);
    virtual void ScrollerScrolled(engine::ui::RecyclingList& scroller, engine::ui::Vec2 val,
                                  float scrollPosition);
    // Connects the list's events; each wheel then fills its values.
    virtual void Init();

    // Puts the value at dataIndex in the second visible row (a looping list only).
    void JumpToStart(int dataIndex);
    void Reload();

    const std::string& ResultVal() const { return _resultVal; }
    const std::vector<int>& Data() const { return _data; }

    engine::ui::RecyclingList* scroller = nullptr;
    engine::ui::RecyclingList::CellFactory view;

  protected:
    // Fills the wheel with values and shows the first one chosen.
    void Fill(int first, int last);

    std::vector<int> _data;

  private:
    void Choose();

    std::string _resultVal;
};

}  // namespace KeltoProject::UiComponent
