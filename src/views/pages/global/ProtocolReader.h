#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/NodeRef.h"

namespace engine::ui {
class CanvasGroup;
class Node;
struct PointerEvent;
}  // namespace engine::ui

namespace KeltoProject {

class ScrollBar;

// One long text of the agreement reader: a clipped page that scrolls with the finger or the wheel
// and a thin scroll bar at its right edge. The page's own node carries the canvas group that shows it.
class ProtocolReader {
  public:
    ProtocolReader(engine::ui::Node& parent, std::string name, const std::string& text);
    ProtocolReader(const ProtocolReader&) = delete;
    ProtocolReader& operator=(const ProtocolReader&) = delete;
    ~ProtocolReader();

    engine::ui::CanvasGroup& Group() const;
    ScrollBar& Bar() const { return *_bar; }
    // Distance scrolled from the top, 0 .. MaxOffset().
    float Offset() const { return _offset; }
    float MaxOffset() const;
    void SetOffset(float offset);
    void ScrollToTop() { SetOffset(0); }
    // After every change of the scroll position (the page's auto-hiding bar listens).
    std::function<void()> OnScrolled;

  private:
    void OnDrag(const engine::ui::PointerEvent& ev);
    // Lays the paragraphs out one under another when the width changed.
    float ContentHeight() const;

    engine::ui::NodeRef _page;
    engine::ui::Node* _viewport = nullptr;
    engine::ui::Node* _body = nullptr;
    std::vector<engine::ui::Node*> _paragraphs;
    mutable float _laidOutWidth = -1;  // the paragraphs' places hold for this width
    mutable float _textHeight = 0;
    std::unique_ptr<ScrollBar> _bar;
    float _offset = 0;
};

}  // namespace KeltoProject
