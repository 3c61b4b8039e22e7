/*
 * Works out a grid's columns and rows, then writes anchor, pivot, size and position to each active
 * child. RequiredHeight and Apply both take their columns from ColumnCount, so they agree on the
 * wrapping. Unless columns is set, it depends on the node's current width, which must be settled
 * first.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Node.h"

namespace engine::ui {

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    const float inner = Owner().RectSize().x - paddingLeft - paddingRight;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // n cells have n - 1 gaps, hence the extra spacing: inner 320, cell 100 and spacing 10 give
    // 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

float GridLayout::RequiredHeight(int childCount) const {
    const int cols = ColumnCount();
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (childCount + cols - 1) / cols;
    if (rows == 0) return paddingTop + paddingBottom;
    return paddingTop + paddingBottom + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayout::Apply() {
    Node& n = Owner();
    std::vector<Node*> kids;
    for (const auto& c : n.Children()) {
        if (c->ActiveSelf()) kids.push_back(c.get());
    }
    const int cols = ColumnCount();
    const int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    const int usedCols = std::min(cols, static_cast<int>(kids.size()));
    const Vec2 size = n.RectSize();
    const float gridWidth = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    const float gridHeight = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float left = paddingLeft;
    float top = paddingTop;
    // Both centred modes centre the block horizontally; a part-filled last row still starts at the
    // block's left edge.
    if (alignment != Alignment::UpperLeft) {
        left = paddingLeft + (size.x - paddingLeft - paddingRight - gridWidth) / 2;
    }
    if (alignment == Alignment::MiddleCenter) {
        top = paddingTop + (size.y - paddingTop - paddingBottom - gridHeight) / 2;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        const int col = static_cast<int>(i) % cols;
        const int row = static_cast<int>(i) / cols;
        kids[i]->Anchor({0, 1}, {0, 1}).Pivot({0, 1}).Size(cellSize);
        // y is negated because rows run downwards from the top-left anchor while positions count
        // upwards.
        kids[i]->Pos(
            {left + col * (cellSize.x + spacing.x), -(top + row * (cellSize.y + spacing.y))});
    }
}

}  // namespace engine::ui
