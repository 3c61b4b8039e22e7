#pragma once

#include <string>
#include <string_view>

namespace engine::ui {
class Canvas;
}

namespace engine {

// The node tree as a JSON array, one object per node, parents before children:
//   {"path": "Canvas/HomePage/Time", "active": true, "visible": true, "alpha": 1.0,
//    "rect": [x, y, width, height], "text": "10:30"}
// rect in canvas units from the top-left corner; "text" only on text nodes.
std::string DumpTree(const ui::Canvas& canvas);

// Whether a visible text node's text contains `needle`.
bool VisibleTextContains(const ui::Canvas& canvas, std::string_view needle);

}  // namespace engine
