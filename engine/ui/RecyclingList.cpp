#include "engine/ui/RecyclingList.h"

#include "engine/ui/Node.h"

namespace engine::ui {

RecyclingList::RecyclingList(Node& owner) : Element(owner) {
    _content = &owner.Add("Content").Stretch();
    owner.Clip(true);
    owner.Handlers().beginDrag = [this](PointerEvent& ev) { BeginDrag(ev); };
    owner.Handlers().drag = [this](PointerEvent& ev) { Drag(ev); };
    owner.Handlers().endDrag = [this](PointerEvent& ev) { EndDrag(ev); };
}

RecyclingList::~RecyclingList() = default;

void RecyclingList::RegisterTemplate(std::string identifier, CellFactory factory) {
    _templates[std::move(identifier)] = std::move(factory);
}

ListCell& RecyclingList::GetCellView(const std::string&) { throw std::logic_error("not yet"); }
void RecyclingList::ReloadData(float) {}
void RecyclingList::RefreshActiveCellViews() {}
void RecyclingList::JumpToDataIndex(int, float, float, bool, float, std::function<void()>, LoopJumpDirection) {}
void RecyclingList::Snap() {}
void RecyclingList::SetScrollPosition(float position) { _position = position; }
float RecyclingList::ScrollSize() const { return 0; }
float RecyclingList::ViewportSize() const { return 0; }
float RecyclingList::CellStart(int) const { return 0; }
float RecyclingList::CellSize(int) const { return 0; }
ListCell* RecyclingList::GetCellViewAtDataIndex(int) const { return nullptr; }
void RecyclingList::BeginDrag(PointerEvent&) {}
void RecyclingList::Drag(PointerEvent&) {}
void RecyclingList::EndDrag(PointerEvent&) {}
void RecyclingList::Update(float) {}

}  // namespace engine::ui
