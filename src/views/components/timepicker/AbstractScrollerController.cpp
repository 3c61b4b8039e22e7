/*
 * Feeds a recycling list with a range of whole numbers and keeps the middle visible row as the
 * chosen value. Init registers the cell template and the list's callbacks and has to come before
 * Fill, which makes this object the data source, builds the numbers and reloads. Scroll events and
 * the end of a jump both lead to Choose, which zooms the rows and updates _resultVal.
 */
#include "src/views/components/timepicker/AbstractScrollerController.h"

#include <algorithm>

#include "engine/ui/Node.h"
#include "src/views/components/timepicker/NumCellView.h"

namespace KeltoProject::UiComponent {

namespace {
constexpr float kMinOverlap = 0.5f;  // units; rounding at a row's edge is not a visible row
}  // namespace

AbstractScrollerController::AbstractScrollerController(engine::ui::RecyclingList* scroller,
                                                       engine::ui::RecyclingList::CellFactory view)
    : scroller(scroller), view(std::move(view)) {}

// The list's callbacks capture this, so they are cleared before the object goes. That happens only
// while the list still uses this object as its source; otherwise another controller's callbacks
// could be wiped. A non-null list must still exist at this point.
AbstractScrollerController::~AbstractScrollerController() {
    if (scroller && scroller->DataSource() == this) {
        scroller->SetDataSource(nullptr);
        scroller->OnScrollerScrolled = nullptr;
        scroller->OnScrollerSnapped = nullptr;
        scroller->OnScrollingChanged = nullptr;
    }
}

engine::ui::ListCell& AbstractScrollerController::GetCellView(engine::ui::RecyclingList& list,
                                                              int dataIndex, int) {
    auto& cell = list.GetCellView<NumCellView>(kCellIdentifier);
    cell.GetNode().SetName("item" + std::to_string(dataIndex));
    cell.SetData(std::to_string(_data.at(static_cast<size_t>(dataIndex))));
    return cell;
}

float AbstractScrollerController::GetCellViewSize(engine::ui::RecyclingList&, int) {
    return kCellSize;
}

int AbstractScrollerController::GetNumberOfCells(engine::ui::RecyclingList&) {
    return static_cast<int>(_data.size());
}

// Does nothing here: the choice is made on scroll events and when a jump ends.
void AbstractScrollerController::ScrollerSnapped(engine::ui::RecyclingList&, int, int,
                                                 engine::ui::ListCell*) {}

void AbstractScrollerController::ScrollingChanged(engine::ui::RecyclingList&, bool) {}

void AbstractScrollerController::ScrollerScrolled(engine::ui::RecyclingList&, engine::ui::Vec2,
                                                  float) {
    Choose();
}

void AbstractScrollerController::Init() {
    scroller->RegisterTemplate(kCellIdentifier, view);
    scroller->OnScrollingChanged = [this](engine::ui::RecyclingList& list, bool scrolling) {
        ScrollingChanged(list, scrolling);
    };
    scroller->OnScrollerSnapped = [this](engine::ui::RecyclingList& list, int cellIndex,
                                         int dataIndex, engine::ui::ListCell* cell) {
        ScrollerSnapped(list, cellIndex, dataIndex, cell);
    };
    scroller->OnScrollerScrolled = [this](engine::ui::RecyclingList& list, engine::ui::Vec2 val,
                                          float position) {
        ScrollerScrolled(list, val, position);
    };
}

// Both ends are included, so Fill(0, 23) gives 24 rows. If first is greater than last the list is
// empty, and no jump follows.
void AbstractScrollerController::Fill(int first, int last) {
    scroller->SetDataSource(this);
    _data.clear();
    for (int v = first; v <= last; ++v) _data.push_back(v);
    Reload();
}

void AbstractScrollerController::Reload() {
    scroller->ReloadData(0);
    JumpToStart(0);
}

void AbstractScrollerController::JumpToStart(int dataIndex) {
    const int count = static_cast<int>(_data.size());
    if (count == 0) return;
    // Aims one row before the wanted one, so that with three rows showing the wanted one is in the
    // middle. With 24 rows, index 0 targets row 23 and shows 23, 0, 1; index 25 gives 24, which
    // wraps to row 0 and puts row 1 in the middle.
    int target = dataIndex - 1;
    if (target < 0) target = count - 1;
    if (target >= count) target %= count;
    // Without looping there is no jump, so Choose then waits for a scroll event.
    if (!scroller->loop) return;
    scroller->JumpToDataIndex(
        target, 0, 0, true, 0,
        [this] {
            scroller->Snap();
            // The rows are in place now; choose even if no scroll event came.
            Choose();
        },
        engine::ui::LoopJumpDirection::Closest);
}

void AbstractScrollerController::Choose() {
    // The list may keep views just outside its window; only rows showing part of themselves count.
    const engine::ui::Rect window = scroller->Owner().WorldRect();
    std::vector<NumCellView*> visible;
    for (engine::ui::ListCell* cell : scroller->ActiveCells()) {
        const engine::ui::Rect r = cell->GetNode().WorldRect();
        // The shared height of row and window, negative when they are apart. For a window from 0
        // to 300, a row from 290 to 390 shows 10 units and counts; one starting at 300 shows 0 and
        // does not.
        const float overlap =
            std::min(r.y + r.height, window.y + window.height) - std::max(r.y, window.y);
        if (cell->GetNode().ActiveSelf() && overlap > kMinOverlap)
            visible.push_back(static_cast<NumCellView*>(cell));
    }
    // With no row showing, the previous result is kept.
    if (visible.empty()) return;
    // Picks by place in the list of active cells, so it relies on their coming in row order. Three
    // rows give index 1, five give 2; four, as can happen in mid-scroll, give 2, the later of the
    // middle pair.
    const size_t chosen = visible.size() / 2;
    for (size_t i = 0; i < visible.size(); ++i) {
        if (i == chosen) {
            visible[i]->ZoomIn();
            _resultVal = std::to_string(_data.at(static_cast<size_t>(visible[i]->DataIndex())));
        } else {
            visible[i]->ZoomOut();
        }
    }
}

}  // namespace KeltoProject::UiComponent
