#pragma once

namespace engine::ui {

class Node;

// Base of what can be attached to a node. An element lives and dies with its node.
class Element {
  public:
    explicit Element(Node& owner) : _owner(&owner) {}
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element() = default;

    Node& Owner() const { return *_owner; }

  protected:
    void Changed() const;  // the owner's MarkChanged()

  private:
    Node* _owner = nullptr;
};

}  // namespace engine::ui
