#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/SnapScrollView.h"

namespace engine::ui {

Canvas::Canvas(float height) : _height(height), _root(std::make_unique<Node>("Canvas")) {
    _root->_canvas = this;
    _root->Anchor({0, 0}, {0, 0}).Pivot({0, 0}).Pos({0, 0}).Size({kWidth, height});
}

Canvas::~Canvas() = default;

void Canvas::SetHeight(float height) {
    if (height == _height) return;
    _height = height;
    _root->SetSizeDelta({kWidth, height});
    MarkChanged();
}

float Canvas::FitScreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return 1;
    SetHeight(kWidth * static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth));
    return static_cast<float>(pixelWidth) / kWidth;
}

void Canvas::MarkDamaged(const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    if (!_damaged) {
        _damage = rect;
        _damaged = true;
        return;
    }
    const float x0 = std::min(_damage.x, rect.x), y0 = std::min(_damage.y, rect.y);
    const float x1 = std::max(_damage.x + _damage.width, rect.x + rect.width);
    const float y1 = std::max(_damage.y + _damage.height, rect.y + rect.height);
    _damage = {x0, y0, x1 - x0, y1 - y0};
}

Rect Canvas::TakeDamage() const {
    const Rect damage = _damaged ? _damage : Rect{};
    _damaged = false;
    _damage = {};
    return damage;
}

namespace {
// Active nodes top down; `visit` runs on each and says whether the node is still there. A
// visit may add or remove nodes: children are walked by index and a node that went away during
// its visit is not descended into. Runs every frame over the whole tree, so nodes without the
// elements a pass looks at cost no more than the test.
template <class Visit>
void ForEachActive(Node& node, const Visit& visit) {
    if (!node.ActiveSelf() || !visit(node)) return;
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachActive(node.Child(i), visit);
}

// Runs `fn` on the node, telling whether the node outlived it.
template <class Fn>
bool Outlives(Node& node, const Fn& fn) {
    const NodeRef self = node.Ref();
    fn();
    return self.Get() != nullptr;
}
}  // namespace

void Canvas::Update(float deltaSeconds) {
    ForEachActive(*_root, [&](Node& n) {
        auto* list = n.Get<RecyclingList>();
        auto* view = n.Get<SnapScrollView>();
        if (!list && !view) return true;
        return Outlives(n, [&] {
            if (list) list->Update(deltaSeconds);
            if (auto* v = n.Get<SnapScrollView>()) v->Update(deltaSeconds);
        });
    });
    UpdateLayout();
}

void Canvas::UpdateLayout() {
    ForEachActive(*_root, [](Node& n) {
        auto* fitter = n.Get<AspectRatioFitter>();
        auto* grid = n.Get<GridLayout>();
        if (!fitter && !grid) return true;
        return Outlives(n, [&] {
            if (fitter) fitter->Apply();
            if (auto* g = n.Get<GridLayout>()) g->Apply();
        });
    });
}

std::vector<Node*> Canvas::Match(std::string_view path) const {
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (slash != 0) segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    std::vector<Node*> found;
    if (segments.empty()) return found;
    std::function<void(Node&)> visit = [&](Node& n) {
        if (n.Name() == segments.back() && n.Visible()) {
            // Earlier segments must appear among the ancestors, in order; matching greedily
            // from the nearest ancestor finds an ordered match whenever one exists.
            int want = static_cast<int>(segments.size()) - 2;
            for (Node* a = n.Parent(); a && want >= 0; a = a->Parent()) {
                if (a->Name() == segments[want]) --want;
            }
            if (want < 0) found.push_back(&n);
        }
        for (const auto& c : n.Children()) visit(*c);
    };
    visit(const_cast<Node&>(*_root));
    return found;
}

}  // namespace engine::ui
