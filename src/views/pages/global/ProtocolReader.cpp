#include "src/views/pages/global/ProtocolReader.h"

#include <algorithm>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/ScrollMotion.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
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
    _viewport->OnScroll([this](ui::PointerEvent& ev) {
        if (ev.step == ui::ScrollStep::None) return SetOffset(_offset + ev.scroll.y);
        SetOffset(ui::KeyStepTarget(ev.step, _offset, _viewport->RectSize().y, MaxOffset()));
    });
    _body = &_viewport->Add("Body")
                 .Anchor({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Size({-2 * kSideMargin, 100})
                 .Raycast(false);
    // A node a paragraph: a numbered item hangs its following lines under its own text, which
    // one layout for the whole text cannot do for some paragraphs and not others.
    size_t from = 0;
    while (from <= text.size()) {
        const size_t newline = std::min(text.find('\n', from), text.size());
        _paragraphs.push_back(
            &_body->Add("P" + std::to_string(_paragraphs.size()))
                 .Anchor({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Text(text.substr(from, newline - from), Look::Paragraph().Size(38).ListIndent())
                 .Raycast(false));
        from = newline + 1;
    }
    _bar = std::make_unique<ScrollBar>(page, "Scrollbar");
    _bar->Root().Anchor({1, 0}, {1, 1}).Pivot({1, 0.5f}).Pos({-16, 0}).Size({10, -48});
}

ProtocolReader::~ProtocolReader() = default;

ui::CanvasGroup& ProtocolReader::Group() const {
    return _page.Get()->Group();
}

float ProtocolReader::ContentHeight() const {
    const float width = _body->RectSize().x;
    if (width != _laidOutWidth && !_paragraphs.empty()) {
        _laidOutWidth = width;
        // The spacing a single text would put between one paragraph's last line and the next.
        const ui::Text& style = *_paragraphs.front()->Get<ui::Text>();
        const float gap = ui::TextLayout::PreferredHeight("一\n一", style.Style(), 0) -
                          2 * ui::TextLayout::PreferredHeight("一", style.Style(), 0);
        _textHeight = 0;
        for (ui::Node* paragraph : _paragraphs) {
            const float height = paragraph->Get<ui::Text>()->PreferredHeightAt(width);
            paragraph->Pos({0, -_textHeight}).Size({0, height});
            _textHeight += height + gap;
        }
    }
    return _textHeight + kBottomRoom;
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
