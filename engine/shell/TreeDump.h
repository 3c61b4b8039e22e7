#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class Canvas;
}

namespace engine {

// The node tree as a JSON array, one object per node, parents before children:
//   {"path": "Canvas/HomePage/Time", "active": true, "visible": true, "alpha": 1.0,
//    "rect": [x, y, width, height], "text": "10:30", "size": 160}
// rect in canvas units from the top-left corner; "text" and its font "size" (canvas units) only
// on text nodes.
std::string DumpTree(const ui::Canvas& canvas);

// Whether a visible text node's text contains `needle`.
bool VisibleTextContains(const ui::Canvas& canvas, std::string_view needle);
// The non-empty texts of visible text nodes, in tree order (for error messages).
std::vector<std::string> VisibleTexts(const ui::Canvas& canvas);

}  // namespace engine
