#include "engine/ui/SnapScrollView.h"

#include "engine/ui/Node.h"

namespace engine::ui {

SnapScrollView::SnapScrollView(Node& owner) : Element(owner) {
    _content = &owner.Add("Content").Stretch();
    owner.Clip(true);
    owner.Handlers().beginDrag = [this](PointerEvent& ev) { BeginDrag(ev); };
    owner.Handlers().drag = [this](PointerEvent& ev) { Drag(ev); };
    owner.Handlers().endDrag = [this](PointerEvent& ev) { EndDrag(ev); };
}

SnapScrollView::~SnapScrollView() = default;

void SnapScrollView::SetCellTemplate(CellFactory factory) { _factory = std::move(factory); }
void SnapScrollView::SetTotalCount(int count) { _count = count; }
void SnapScrollView::JumpTo(int index) { _position = static_cast<float>(index); }
void SnapScrollView::ScrollTo(int index, float, std::function<void()>) { JumpTo(index); }
void SnapScrollView::Refresh() {}
void SnapScrollView::BeginDrag(PointerEvent&) {}
void SnapScrollView::Drag(PointerEvent&) {}
void SnapScrollView::EndDrag(PointerEvent&) {}
void SnapScrollView::Update(float) {}

}  // namespace engine::ui
