#include "src/views/schedule/RowFocus.h"

#include <utility>

#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

namespace {

constexpr float kMarkWidth = 8;
constexpr float kMarkInset = 24;  // from the row's top and bottom

}  // namespace

RowFocus::RowFocus(ui::Node& panel, std::vector<Row> rows) : _rows(std::move(rows)) {
    _mark = &panel.Add("RowFocus").Anchor({0, 1}).Pivot({0, 1}).Raycast(false);
    _mark->Image(Look::Accent).Radius(kMarkWidth / 2);
    _mark->SetActive(false);
}

void RowFocus::Step(int by) {
    const int n = static_cast<int>(_rows.size());
    // From no row, forwards starts at the first and backwards at the last.
    int at = _at < 0 ? (by > 0 ? -1 : 0) : _at;
    for (int tried = 0; tried < n; ++tried) {
        at = ((at + by) % n + n) % n;
        if (_rows[static_cast<size_t>(at)].node->ActiveSelf()) {
            _at = at;
            return Mark();
        }
    }
}

void RowFocus::Activate() const {
    if (Current() && _rows[static_cast<size_t>(_at)].action) _rows[static_cast<size_t>(_at)].action();
}

void RowFocus::Clear() {
    _at = -1;
    _mark->SetActive(false);
}

ui::Node* RowFocus::Current() const {
    if (_at < 0) return nullptr;
    ui::Node* row = _rows[static_cast<size_t>(_at)].node;
    return row->ActiveSelf() ? row : nullptr;
}

void RowFocus::Mark() {
    const ui::Node& row = *_rows[static_cast<size_t>(_at)].node;
    // The rows hang from the panel's top, centred, as wide as the panel less their margins.
    const float rowLeft = -row.SizeDelta().x / 2;
    _mark->SetActive(true);
    _mark->SetAnchoredPosition({rowLeft - kMarkWidth - 4, row.AnchoredPosition().y - kMarkInset});
    _mark->SetSizeDelta({kMarkWidth, row.SizeDelta().y - 2 * kMarkInset});
}

}  // namespace KeltoProject::UiViews::Schedule
