#pragma once

#include <string>

namespace engine::ui {

class Node;
class RecyclingList;

// A view of a recycling list. The app derives its cell classes from it (number cells, cards);
// the list owns the cell objects, the node tree owns their nodes (a cell's destructor must not
// touch its node: when the list's node goes, the cell nodes below it go first).
class ListCell {
  public:
    explicit ListCell(Node& node) : _node(&node) {}
    ListCell(const ListCell&) = delete;
    ListCell& operator=(const ListCell&) = delete;
    virtual ~ListCell() = default;

    Node& GetNode() const { return *_node; }
    // Index of the item shown, and of the slot along the list (in a looping list the slot runs
    // on past the item count, and below 0; dataIndex = slot modulo the count).
    int DataIndex() const { return _dataIndex; }
    int CellIndex() const { return _cellIndex; }
    const std::string& Identifier() const { return _identifier; }
    bool Active() const { return _active; }

    // Called when the cell goes back to the pool.
    virtual void OnRecycled() {}

  private:
    friend class RecyclingList;
    Node* _node = nullptr;
    int _dataIndex = -1;
    int _cellIndex = 0;
    std::string _identifier;
    bool _active = false;
};

// What a recycling list shows. GetCellView returns a cell taken from the list with
// list.GetCellView(identifier), filled for the item.
class ListDataSource {
  public:
    virtual ~ListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    virtual ListCell& GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine::ui
