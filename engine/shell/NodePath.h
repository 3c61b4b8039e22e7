#pragma once

#include <string_view>

namespace engine::ui {
class Canvas;
class Node;
}  // namespace engine::ui

namespace engine {

// The one visible node a script's "@PATH" names: its name is the last segment and it lies under
// nodes named by the earlier segments, in that order, at any depth. Throws std::runtime_error
// naming the candidates when none or several match.
ui::Node& ResolveNodePath(const ui::Canvas& canvas, std::string_view path);

}  // namespace engine
