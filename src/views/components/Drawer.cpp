/*
 * Builds a side panel over a dimming mask and opens or closes it, at once through Set or animated
 * through Move. The constructor makes the nodes, then Init measures them and leaves the drawer
 * closed. Set and Move both stop running tweens first, record the state in _open and take the
 * panel's position from OpenX.
 */
#include "src/views/components/Drawer.h"

#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "src/views/pages/global/Look.h"

namespace KeltoProject::UiComponent {

using engine::ui::Color;
using engine::ui::Node;

Drawer::Drawer(Node& parent, DrawerDirection direction, float contentWidth, std::string name)
    : Direction(direction) {
    Node& root = parent.Add(std::move(name)).Stretch();
    _root = root.Ref();
    root.OnPointerClick([this](engine::ui::PointerEvent& ev) { OnPointerClick(ev); });
    Mask = &root.Add("Mask").Stretch().Image(Look::Mask.WithAlpha(0)).Ensure<engine::ui::Image>();
    const float edge = Direction == DrawerDirection::Left ? 0.0f : 1.0f;
    Content = &root.Add("Content")
                   .Anchor({edge, 0}, {edge, 1})
                   .Pivot({0, 0.5f})
                   .Size({contentWidth, 0})
                   .Image(Look::Card);
    Content->Ensure<engine::ui::Image>().SetShadow({Look::ShadowInk.WithAlpha(0.12f), {6, 0}, 24});
    Init();
}

Drawer::~Drawer() {
    KillMoves();
    if (Node* root = _root.Get()) root->Destroy();
}

Node& Drawer::Root() const {
    return *_root.Get();
}

// The widths are measured only here, so a later change of size needs another Init, which also
// closes the drawer.
void Drawer::Init() {
    _contentWidth = Content->RectSize().x;
    _totalWidth = Root().RectSize().x;
    Set(false);
}

// The panel's pivot is its left side, measured from the anchored edge. At width 600, a left drawer
// goes from -600 closed to 0 open, a right one from 0 closed to -600 open.
float Drawer::OpenX(bool isOpen) const {
    if (Direction == DrawerDirection::Left) return isOpen ? 0 : -_contentWidth;
    return isOpen ? -_contentWidth : 0;
}

void Drawer::Set(bool isOpen) {
    KillMoves();
    _open = isOpen;
    Root().SetActive(isOpen);
    Mask->SetColor(Mask->GetColor().WithAlpha(isOpen ? MaskAlpha : 0));
    const float edge = Direction == DrawerDirection::Left ? 0.0f : 1.0f;
    Content->Anchor({edge, 0}, {edge, 1})
        .Pivot({0, 0.5f})
        .Size({_contentWidth, 0})
        .Pos({OpenX(isOpen), 0});
}

void Drawer::Move(bool isOpen) {
    // A move replaces one under way, so a quick open after a close is not undone by its end.
    KillMoves();
    _open = isOpen;
    if (isOpen) Root().SetActive(true);
    engine::tween::Fade(*Mask, isOpen ? MaskAlpha : 0, MoveDuration)
        ->SetEase(engine::tween::Ease::OutSine);
    auto slide = engine::tween::MoveX(*Content, OpenX(isOpen), MoveDuration);
    slide->SetEase(engine::tween::Ease::OutCubic);
    if (!isOpen) {
        // The node stays active until the slide ends, or the closing would not be seen, although
        // _open is already false. The callback holds a node reference instead of this, since the
        // drawer may be destroyed before then.
        slide->OnComplete([ref = Root().Ref()] {
            if (Node* root = ref.Get()) root->SetActive(false);
        });
    }
}

void Drawer::OnPointerClick(engine::ui::PointerEvent& eventData) {
    // x from the drawer's left edge.
    const Node& root = Root();
    // LocalPosition counts from the pivot. With width 1000, pivot 0.5 and a local x of -300 this
    // gives 200: inside a left panel of 600, but outside a right one, which starts at 400.
    const float x = eventData.LocalPosition(root).x + root.RectSize().x * root.Pivot().x;
    const bool outside =
        Direction == DrawerDirection::Left ? x > _contentWidth : x < _totalWidth - _contentWidth;
    if (outside) Move(false);
}

void Drawer::KillMoves() {
    // The runner may be gone already when the scene is torn down.
    if (!engine::tween::TweenRunner::GetInstance()) return;
    engine::tween::Kill(Mask);
    engine::tween::Kill(Content);
}

}  // namespace KeltoProject::UiComponent
