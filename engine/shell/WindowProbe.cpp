/*
 * Writes a JSON picture of the window and its node tree to a file when a signal asks for it. The
 * handler only raises a flag; AfterFrame lowers it and does the work, so no allocation or file
 * access happens inside the handler. The handler is installed only when a file is named, and
 * AfterFrame relies on that when it passes the name on unchecked.
 */
#include "engine/shell/WindowProbe.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Files.h"
#include "engine/shell/TreeDump.h"
#include "engine/shell/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace engine {
namespace {

volatile std::sig_atomic_t asked = 0;

void OnSignal(int) { asked = 1; }

const char* DumpFile() { return std::getenv("KELTO_TREE_DUMP"); }

}  // namespace

void WindowProbe::Install() {
    const char* file = DumpFile();
    if (!file || !*file) return;
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

std::string WindowProbe::Describe(const ui::Canvas& canvas, const Window& window) {
    // The window's own mapping, so a test clicks where a user would.
    const ui::Vec2 origin = window.FromCanvas({0, 0});
    // Taking the origin away leaves the pure scale: if canvas x 0 lands at 50 and 1000 at 450, it
    // is 0.4.
    const float scale = (window.FromCanvas({1000, 0}).x - origin.x) / 1000;
    const ui::Node* hovered = canvas.Events().HoveredClickable();
    const nlohmann::ordered_json head{
        {"window", {{"width", window.Width()}, {"height", window.Height()}}},
        {"toWindow", {{"x", origin.x}, {"y", origin.y}, {"scale", scale}}},
        {"cursor", window.PointerIsHand() ? "hand" : "arrow"},
        {"hovered", hovered ? hovered->Path() : ""}};
    std::string out = head.dump();
    out.pop_back();  // the closing brace: the nodes follow
    return out + ",\"nodes\":" + DumpTree(canvas) + "}\n";
}

void WindowProbe::AfterFrame(const ui::Canvas& canvas, const Window& window) {
    if (!asked) return;
    // Cleared before the writing, so a signal arriving meanwhile asks for another dump.
    asked = 0;
    try {
        WriteFileAtomically(DumpFile(), Describe(canvas, window), false);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "KELTO_TREE_DUMP: %s\n", e.what());
    }
}

}  // namespace engine
