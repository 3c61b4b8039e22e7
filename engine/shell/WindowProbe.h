#pragma once

#include <string>

namespace engine::ui {
class Canvas;
}

namespace engine {

class Window;

// For end-to-end tests of the real window, opt-in: with KELTO_TREE_DUMP=FILE in the
// environment, SIGUSR1 makes the window loop write, after its next frame,
//   {"window": {"width": W, "height": H},
//    "toWindow": {"x": X0, "y": Y0, "scale": S},   window point = (X0, Y0) + canvas point * S
//    "cursor": "hand" | "arrow", "hovered": the path of the clickable under the mouse or "",
//    "nodes": [ ... the node tree as DumpTree writes it ... ]}
// to FILE (replaced whole, so a reader never sees half of it). Without the variable the signal
// keeps its default action and nothing is written.
class WindowProbe {
  public:
    // Before the window opens, so a test's first signal cannot end the app.
    static void Install();
    // Writes the file when a signal came since the last call.
    static void AfterFrame(const ui::Canvas& canvas, const Window& window);
    // What AfterFrame writes (pure, for tests).
    static std::string Describe(const ui::Canvas& canvas, const Window& window);
};

}  // namespace engine
