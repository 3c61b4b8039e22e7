#pragma once

#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/NodeRef.h"
#include "engine/ui/RecyclingList.h"
#include "src/views/components/timepicker/DayScrollerController.h"
#include "src/views/components/timepicker/HourScrollerController.h"
#include "src/views/components/timepicker/MinScrollerController.h"
#include "src/views/components/timepicker/MonthScrollerController.h"

namespace engine::ui {
class Node;
}

namespace KeltoProject::UiComponent {

// The time picker: four looping number wheels (month, day, hour, minute) on a card. The wheels
// are made when the component starts; each offers its chosen value as ResultVal().
class Controller : public engine::Component {
  public:
    explicit Controller(engine::ui::Node& parent, std::string name = "Controller");
    ~Controller() override;

    void Start() override;

    engine::ui::Node& Root() const;

    engine::ui::RecyclingList* minScroller = nullptr;
    engine::ui::RecyclingList* hourScroller = nullptr;
    engine::ui::RecyclingList* daycroller = nullptr;
    engine::ui::RecyclingList* monthScroller = nullptr;
    engine::ui::RecyclingList::CellFactory numView;

    std::unique_ptr<MinScrollerController> minScrollerController;
    std::unique_ptr<HourScrollerController> hourScrollerController;
    std::unique_ptr<DayScrollerController> dayScrollerController;
    std::unique_ptr<MonthScrollerController> monthScrollerController;

  private:
    engine::ui::NodeRef _root;
};

}  // namespace KeltoProject::UiComponent
