/*
 * Turns a script's node path into one node or an error that helps correct the path. The canvas
 * does the matching; the helpers here only build the message, from the whole tree when nothing
 * matched and from the matches when there were several.
 */
#include "engine/shell/NodePath.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace engine {

namespace {

// Names at most eight nodes, to keep the message short: ten nodes give eight paths and ", …".
std::string List(const std::vector<const ui::Node*>& nodes) {
    std::string out;
    for (size_t i = 0; i < nodes.size() && i < 8; ++i) out += (i ? ", " : "") + nodes[i]->Path();
    if (nodes.size() > 8) out += ", …";
    return out;
}

// Every node named like the path's last segment, visible or not, for the error message.
std::vector<const ui::Node*> Namesakes(const ui::Node& root, std::string_view name) {
    std::vector<const ui::Node*> found;
    std::function<void(const ui::Node&)> walk = [&](const ui::Node& node) {
        if (node.Name() == name) found.push_back(&node);
        for (const auto& child : node.Children()) walk(*child);
    };
    walk(root);
    return found;
}

}  // namespace

ui::Node& ResolveNodePath(const ui::Canvas& canvas, std::string_view path) {
    const auto matches = canvas.Match(path);
    if (matches.size() == 1) return *matches.front();
    const std::string at = "@" + std::string(path);
    if (matches.empty()) {
        const auto slash = path.rfind('/');
        // Only the last segment is searched for: "menu/ok" looks for nodes named "ok", and a path
        // without a slash is used whole.
        const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        const auto namesakes = Namesakes(canvas.Root(), name);
        if (namesakes.empty()) throw std::runtime_error("no node matches " + at);
        throw std::runtime_error("no visible node matches " + at +
                                 "; candidates: " + List(namesakes));
    }
    throw std::runtime_error(at + " matches " + std::to_string(matches.size()) +
                             " visible nodes: " + List({matches.begin(), matches.end()}));
}

}  // namespace engine
