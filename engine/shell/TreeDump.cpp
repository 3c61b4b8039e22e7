/*
 * Walks a canvas's node tree depth-first from the root, for a JSON dump and for searches of the
 * text on show. One recursive walker hands each node to a lambda, which gathers its result in
 * locals of the calling function. Nothing is kept between calls, and the tree is read through
 * const references.
 */
#include "engine/shell/TreeDump.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Hundredths are plenty for a layout check and keep the file readable.
double Round(float v) {
    // Widened to double first: 0.126 gives 12.6, then 13, then 0.13, which as a float would print
    // with stray digits.
    return std::round(double(v) * 100) / 100;
}

void ForEachNode(const ui::Node& node, const std::function<void(const ui::Node&)>& fn) {
    fn(node);
    for (const auto& child : node.Children()) ForEachNode(*child, fn);
}

}  // namespace

std::string DumpTree(const ui::Canvas& canvas) {
    std::string out = "[\n";
    bool first = true;
    ForEachNode(canvas.Root(), [&](const ui::Node& node) {
        const ui::Rect r = node.WorldRect();
        // The ordered type keeps the keys as listed here; the four bare numbers of the rect become
        // an array, not an object.
        nlohmann::ordered_json entry{
            {"path", node.Path()},
            {"active", node.ActiveSelf()},
            {"visible", node.Visible()},
            {"alpha", Round(node.EffectiveAlpha())},
            {"rect", {Round(r.x), Round(r.y), Round(r.width), Round(r.height)}}};
        if (const auto* text = node.Get<ui::Text>()) {
            entry["text"] = text->Value();
            entry["size"] = text->Style().size;
        }
        // One node a line; texts are user data: invalid UTF-8 is replaced, not fatal.
        out += first ? "" : ",\n";
        out += entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        first = false;
    });
    return out + "\n]\n";
}

bool VisibleTextContains(const ui::Canvas& canvas, std::string_view needle) {
    bool found = false;
    ForEachNode(canvas.Root(), [&](const ui::Node& node) {
        const auto* text = node.Get<ui::Text>();
        // The walk can't stop early, so a hit only spares later nodes the search.
        if (!found && text && text->Value().find(needle) != std::string::npos && node.Visible()) {
            found = true;
        }
    });
    return found;
}

std::vector<std::string> VisibleTexts(const ui::Canvas& canvas) {
    std::vector<std::string> texts;
    ForEachNode(canvas.Root(), [&](const ui::Node& node) {
        const auto* text = node.Get<ui::Text>();
        if (text && !text->Value().empty() && node.Visible()) texts.push_back(text->Value());
    });
    return texts;
}

}  // namespace engine
