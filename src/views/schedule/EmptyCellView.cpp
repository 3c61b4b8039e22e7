/*
 * Fills a list cell with a round icon picture and a caption below it, both placed from the cell's
 * top by the disc's size.
 */
#include "src/views/schedule/EmptyCellView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiViews::Schedule {

namespace ui = engine::ui;

EmptyCellView::EmptyCellView(ui::Node& node, const std::string& icon, const std::string& caption,
                             float discSize)
    : ListCell(node) {
    auto& disc = node.Add("Picture").Anchor({0.5f, 1}).Pivot({0.5f, 1}).Pos({0, -40});
    disc.Size({discSize, discSize}).Image(Look::AccentSoft).Radius(discSize / 2);
    disc.Raycast(false);
    disc.Add("Icon").Stretch().Icon(icon, discSize * 0.5f, Look::Chosen.ink).Raycast(false);
    // The disc ends 40 + discSize below the top and the caption starts 30 further down: a disc of
    // 200 ends at 240, the caption starts at 270.
    node.Add("Caption")
        .Anchor({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Pos({0, -70 - discSize})
        .Size({0, 60})
        .Text(caption, Look::Secondary().Align(ui::HAlign::Center));
}

}  // namespace KeltoProject::UiViews::Schedule
