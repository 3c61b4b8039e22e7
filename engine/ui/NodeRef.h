#pragma once

#include <memory>

namespace engine::ui {

class Node;

// A weak reference to a node: Get() is nullptr once the node is gone. Tweens, the event system
// and lists hold these, so a page may destroy nodes at any time.
class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(const std::shared_ptr<Node*>& self) : _self(self) {}

    Node* Get() const {
        auto locked = _self.lock();
        return locked ? *locked : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NodeRef& o) const { return Get() == o.Get(); }

  private:
    std::weak_ptr<Node*> _self;
};

}  // namespace engine::ui
