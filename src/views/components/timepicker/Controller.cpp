/*
 * Lays out four number wheels with unit labels on a card and ties each to a data source. The
 * constructor builds the nodes, the lists and the cell factory; Start then creates the data
 * sources, which fill the lists. The lists belong to the node tree while the data sources belong
 * to this object, so the destructor has to take them down in a set order.
 */
#include "src/views/components/timepicker/Controller.h"

#include <initializer_list>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/TextStyle.h"
#include "src/views/components/timepicker/NumCellView.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiComponent {

using engine::ui::Color;
using engine::ui::Node;

namespace {

// An odd count, so that one row lies exactly in the middle, where the chosen value is read.
constexpr int kRows = 3;
constexpr float kWheelWidth = 140;
constexpr float kLabelWidth = 60;
constexpr float kColumnWidth = kWheelWidth + kLabelWidth;
constexpr float kPadding = 40;

// A wheel with its unit label to the right; column counts from the left.
engine::ui::RecyclingList& AddWheel(Node& card, const std::string& name, const char* unit,
                                    int column) {
    const float height = AbstractScrollerController::kCellSize * kRows;
    // Columns 0 to 3 give 40, 240, 440 and 640. Anchor and pivot are both at the left, so x runs
    // from the card's left edge to the wheel's own.
    const float x = kPadding + column * kColumnWidth;
    Node& wheel =
        card.Add(name).Anchor({0, 0.5f}).Pivot({0, 0.5f}).Pos({x, 0}).Size({kWheelWidth, height});
    auto& list = wheel.Ensure<engine::ui::RecyclingList>();
    // Looping is required by JumpToStart; snapping brings a row to rest in the middle instead of
    // between two values.
    list.loop = true;
    list.snapping = true;
    const auto label = Look::Secondary()
                           .Align(engine::ui::HAlign::Left, engine::ui::VAlign::Middle)
                           .Wrap(engine::ui::TextWrap::None);
    card.Add(name + "Unit")
        .Anchor({0, 0.5f})
        .Pivot({0, 0.5f})
        .Pos({x + kWheelWidth, 0})
        .Size({kLabelWidth, 60})
        .Text(unit, label);
    return list;
}

}  // namespace

Controller::Controller(Node& parent, std::string name) {
    // The card comes to 2 * 40 + 4 * 200 = 880 wide and 75 * 3 + 2 * 40 = 305 high.
    const float width = 2 * kPadding + 4 * kColumnWidth;
    const float height = AbstractScrollerController::kCellSize * kRows + 2 * kPadding;
    Node& root = parent.Add(std::move(name))
                     .Size({width, height})
                     .Image(Look::Card)
                     .Radius(Look::CardRadius);
    root.Ensure<engine::ui::Image>().SetShadow(Look::CardShadow);
    _root = root.Ref();
    // The band behind the chosen row.
    root.Add("Focus")
        .Anchor({0, 0.5f}, {1, 0.5f})
        .Size({-kPadding, AbstractScrollerController::kCellSize})
        .Image(Look::AccentSoft)
        .Radius(AbstractScrollerController::kCellSize / 2)
        .Raycast(false);
    // Added after the band, so the numbers are drawn over it.
    monthScroller = &AddWheel(root, "monthScroller", "月", 0);
    daycroller = &AddWheel(root, "daycroller", "日", 1);
    hourScroller = &AddWheel(root, "hourScroller", "时", 2);
    minScroller = &AddWheel(root, "minScroller", "分", 3);
    // Captures nothing, so the copies handed to the wheels do not depend on this object's
    // lifetime.
    numView = [](Node& content) {
        Node& node = content.Add("item").Size({kWheelWidth, AbstractScrollerController::kCellSize});
        return std::make_unique<NumCellView>(node, Look::TextSecondary, Look::Chosen.ink);
    };
}

Controller::~Controller() {
    // The wheels let go of their lists before the lists go (or forget them if they went already).
    if (!_root.Get()) {
        // With the root gone the lists are gone too, and a cleared pointer keeps the wheels'
        // destructors away from them. The wheels are still null if Start never ran.
        for (AbstractScrollerController* wheel : std::initializer_list<AbstractScrollerController*>{
                 minScrollerController.get(), hourScrollerController.get(),
                 dayScrollerController.get(), monthScrollerController.get()}) {
            if (wheel) wheel->scroller = nullptr;
        }
    }
    // Reset by hand because members are destroyed only after this body, which would be after
    // root->Destroy() has taken the lists.
    minScrollerController.reset();
    hourScrollerController.reset();
    dayScrollerController.reset();
    monthScrollerController.reset();
    if (Node* root = _root.Get()) root->Destroy();
}

Node& Controller::Root() const {
    return *_root.Get();
}

// Init is a separate call after construction because it is virtual: from the base constructor it
// would not reach the wheel's own version, which fills in the values.
void Controller::Start() {
    minScrollerController = std::make_unique<MinScrollerController>(minScroller, numView);
    minScrollerController->Init();
    hourScrollerController = std::make_unique<HourScrollerController>(hourScroller, numView);
    hourScrollerController->Init();
    dayScrollerController = std::make_unique<DayScrollerController>(daycroller, numView);
    dayScrollerController->Init();
    monthScrollerController = std::make_unique<MonthScrollerController>(monthScroller, numView);
    monthScrollerController->Init();
}

}  // namespace KeltoProject::UiComponent
