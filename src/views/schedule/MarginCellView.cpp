/*
 * Draws a blank spacer row whose divider is switched on or off for each item it is given.
 */
#include "src/views/schedule/MarginCellView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

MarginCellView::MarginCellView(engine::ui::Node& node) : ListCell(node) {
    Border = &node.Add("Border").Anchor({0, 0.5f}, {1, 0.5f}).Offsets({64, -1}, {-64, 1});
    Border->Image(Look::Divider).Raycast(false);
}

void MarginCellView::SetData(const MarginItem& item) {
    Border->SetActive(item.IsShowBorader);
}

}  // namespace KeltoProject::UiViews::Schedule
