#pragma once

namespace engine::ui {

class Node;

// A visible cell of a snapping scroll view (the app derives from it). The view owns the cell
// objects, the node tree their nodes; a cell's destructor must not touch its node.
class SnapCell {
  public:
    explicit SnapCell(Node& node) : _node(&node) {}
    SnapCell(const SnapCell&) = delete;
    SnapCell& operator=(const SnapCell&) = delete;
    virtual ~SnapCell() = default;

    Node& GetNode() const { return *_node; }
    int Index() const { return _index; }

    // The cell now shows item index.
    virtual void UpdateContent(int index) { (void)index; }
    // Where the cell is: 0 at the viewport's start (top), 1 at its end, the selected item at the
    // view's scrollOffset (0.5 = centre). Called after the view has placed the node.
    virtual void UpdatePosition(float position) { (void)position; }

  private:
    friend class SnapScrollView;
    Node* _node = nullptr;
    int _index = -1;
};

}  // namespace engine::ui
