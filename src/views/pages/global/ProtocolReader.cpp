#include "src/views/pages/global/ProtocolReader.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "src/views/pages/global/Look.h"
#include "src/views/pages/global/ScrollBar.h"

namespace KeltoProject {

namespace ui = engine::ui;

namespace {
constexpr float kSideMargin = 72;
constexpr float kBottomRoom = 120;  // the last lines stop above the screen's edge
}  // namespace

ProtocolReader::ProtocolReader(ui::Node& parent, std::string name, const std::string& text) {
    ui::Node& page = parent.Add(std::move(name)).Stretch();
    _page = page.Ref();
    page.Group();
    _viewport = &page.Add("Viewport").Stretch().Clip(true).Raycast(true);
    _viewport->OnDrag([this](ui::PointerEvent& ev) { OnDrag(ev); });
    // The wheel's amount is how far a finger would have pushed the text up.
    _viewport->OnScroll([this](ui::PointerEvent& ev) { SetOffset(_offset + ev.scroll.y); });
    _body = &_viewport->Add("Body")
                 .Anchor({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Size({-2 * kSideMargin, 100});
    _body->Text(text, Look::Paragraph().Size(38)).Raycast(false);
    _bar = std::make_unique<ScrollBar>(page, "Scrollbar");
    _bar->Root().Anchor({1, 0}, {1, 1}).Pivot({1, 0.5f}).Pos({-16, 0}).Size({10, -48});
}

ProtocolReader::~ProtocolReader() = default;

ui::CanvasGroup& ProtocolReader::Group() const {
    return _page.Get()->Group();
}

float ProtocolReader::ContentHeight() const {
    return _body->Get<ui::Text>()->PreferredHeightAt(_body->RectSize().x) + kBottomRoom;
}

float ProtocolReader::MaxOffset() const {
    return std::max(0.0f, ContentHeight() - _viewport->RectSize().y);
}

void ProtocolReader::SetOffset(float offset) {
    const float maxOffset = MaxOffset();
    _offset = std::clamp(offset, 0.0f, maxOffset);
    _body->Size({_body->SizeDelta().x, ContentHeight()});
    _body->Pos({0, _offset});
    _bar->SetHandleSize(maxOffset > 0 ? _viewport->RectSize().y / ContentHeight() : 1);
    _bar->SetValue(maxOffset > 0 ? 1 - _offset / maxOffset : 1);
    if (OnScrolled) OnScrolled();
}

void ProtocolReader::OnDrag(const ui::PointerEvent& ev) {
    // The finger moving up (canvas y shrinking) brings later lines into view.
    SetOffset(_offset - ev.delta.y);
}

}  // namespace KeltoProject
