#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// A canvas with a log of what each node received.
class EventsTest : public ::testing::Test {
  protected:
    Canvas canvas{2340};
    // Refers into the canvas, so it has to be declared after it.
    EventSystem& events = canvas.Events();
    std::vector<std::string> log;

    // A square picture of the given name, centred at (x, y) in canvas units, logging everything.
    Node& Square(Node& parent, const std::string& name, Vec2 centre, float size = 200) {
        // The parent's box turns canvas coordinates into an offset from its top-left corner, with
        // y negated because anchored positions grow upwards. With the parent's corner at (300,
        // 300), a centre of (400, 400) becomes (100, -100). The conversion happens once, so the
        // parent must already be in place.
        const Rect p = parent.WorldRect();
        Node& n = parent.Add(name)
                      .Anchor({0, 1})
                      .Pos({centre.x - p.x, -(centre.y - p.y)})
                      .Size({size, size});
        n.Image(Color::White());
        return n;
    }
    void LogAll(Node& n) {
        // Copied into each handler, since the handlers outlive this call. They also hold this, so
        // they must not run after the fixture is gone.
        const std::string name = n.Name();
        n.OnPointerDown([this, name](PointerEvent&) { log.push_back(name + ":down"); })
            .OnPointerUp([this, name](PointerEvent&) { log.push_back(name + ":up"); })
            .OnPointerClick([this, name](PointerEvent&) { log.push_back(name + ":click"); })
            .OnPointerEnter([this, name](PointerEvent&) { log.push_back(name + ":enter"); })
            .OnPointerExit([this, name](PointerEvent&) { log.push_back(name + ":exit"); });
    }
    // Kept apart from LogAll so that a node can take drags while presses and clicks go to its
    // children.
    void LogDrag(Node& n) {
        const std::string name = n.Name();
        n.OnBeginDrag([this, name](PointerEvent&) { log.push_back(name + ":begin"); })
            .OnDrag([this, name](PointerEvent&) { log.push_back(name + ":drag"); })
            .OnEndDrag([this, name](PointerEvent&) { log.push_back(name + ":end"); });
    }
    // Press and release at the same point with no move between them, so this cannot turn into a
    // drag.
    void Tap(Vec2 p) {
        events.PointerDown(p);
        events.PointerUp(p);
    }
};

// Back covers 300 to 700 on both axes, Front 500 to 700 and Child 350 to 450, so each probe point
// has a known stack of nodes under it.
TEST_F(EventsTest, RaycastFindsTheTopmostTarget) {
    Node& back = Square(canvas.Root(), "Back", {500, 500}, 400);
    Node& front = Square(canvas.Root(), "Front", {600, 600}, 200);
    Node& child = Square(back, "Child", {400, 400}, 100);
    EXPECT_EQ(events.Raycast({600, 600}), &front);  // later sibling over earlier one
    EXPECT_EQ(events.Raycast({400, 400}), &child);  // child over its parent
    EXPECT_EQ(events.Raycast({350, 600}), &back);
    EXPECT_EQ(events.Raycast({1000, 2000}), nullptr);
    // The list runs from front to back, the child before its parent.
    EXPECT_EQ(events.RaycastAll({400, 400}), (std::vector<Node*>{&child, &back}));

    front.Raycast(false);  // a picture that lets touches through
    EXPECT_EQ(events.Raycast({600, 600}), &back);
    // Switching the parent off takes its child out of the raycast too.
    back.SetActive(false);
    EXPECT_EQ(events.Raycast({400, 400}), nullptr);
}

TEST_F(EventsTest, CanvasGroupsPassOrSwallowTouches) {
    Node& below = Square(canvas.Root(), "Below", {540, 1000}, 400);
    Node& overlay = canvas.Root().Add("Overlay").Stretch();
    Node& panel = Square(overlay, "Panel", {540, 1000}, 300);
    LogAll(below);
    LogAll(panel);
    // The group sits on the overlay, yet its switches govern the panel below it in the tree.
    CanvasGroup& group = overlay.Group();

    group.SetBlocksRaycasts(false);  // hidden overlay: touches go through
    EXPECT_EQ(events.Raycast({540, 1000}), &below);
    Tap({540, 1000});
    // The exit comes last: lifting the finger also ends the hover.
    EXPECT_EQ(log, (std::vector<std::string>{"Below:enter", "Below:down", "Below:up", "Below:click",
                                             "Below:exit"}));

    log.clear();
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);  // hit, but nothing inside reacts, and nothing below gets it
    EXPECT_EQ(events.Raycast({540, 1000}), &panel);
    EXPECT_TRUE(events.IsPointerOverUI({540, 1000}));
    Tap({540, 1000});
    EXPECT_TRUE(log.empty());

    // Alpha alone does not stop hits: a group faded to 0 still catches until its switch is off.
    group.SetInteractable(true);
    group.SetAlpha(0);
    EXPECT_EQ(events.Raycast({540, 1000}), &panel);
}

TEST_F(EventsTest, ClippingParentsHideTheirChildrenFromHits) {
    // The list covers y 400 to 600, so the child at 800 lies wholly outside it and can be hit only
    // while clipping is off.
    Node& list = Square(canvas.Root(), "List", {540, 500}, 200);
    list.Clip(true);
    Node& inside = Square(list, "Inside", {540, 500}, 50);
    Node& outside = Square(list, "Outside", {540, 800}, 50);
    EXPECT_EQ(events.Raycast({540, 500}), &inside);
    EXPECT_EQ(events.Raycast({540, 800}), nullptr);
    list.Clip(false);
    EXPECT_EQ(events.Raycast({540, 800}), &outside);
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandler) {
    Node& card = Square(canvas.Root(), "Card", {540, 1000}, 400);
    Node& face = Square(card, "Face", {540, 1000}, 300);
    Node& label = face.Add("Label").Stretch();
    // The label has to be made a raycast target explicitly, or the touch would land on the face
    // behind it.
    label.Text("hello").Raycast(true);
    int clicks = 0;
    card.OnClick([&] { ++clicks; });
    face.OnPointerDown([&](PointerEvent& ev) {
        log.push_back("Face:down");
        // Bubbling changes who handles the event but not ev.hit, which remains the node under the
        // finger.
        EXPECT_EQ(ev.hit, &label);
    });
    Tap({540, 1000});
    EXPECT_EQ(log, std::vector<std::string>{"Face:down"});
    EXPECT_EQ(clicks, 1);  // the click went up past the face to the card's button

    // A button that is not interactable takes the hit but does nothing.
    card.Get<Button>()->SetInteractable(false);
    Tap({540, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ClickNeedsReleaseOverTheSameTarget) {
    Node& a = Square(canvas.Root(), "A", {300, 300});
    Node& b = Square(canvas.Root(), "B", {800, 300});
    LogAll(a);
    LogAll(b);
    events.PointerDown({300, 300});
    events.PointerMove({800, 300});
    // The release is delivered to A because A took the press, although the finger is over B by
    // then.
    events.PointerUp({800, 300});
    // Press went to A, which also gets the release; the finger entered B; no click anywhere.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up",
                                             "B:exit"}));
}

// Pins the threshold between 9 and 11 canvas units. The press lands on the item, which has no drag
// handlers, so the drag bubbles to the list while a tap still clicks the item.
TEST_F(EventsTest, DragStartsBeyondTheThreshold) {
    Node& list = Square(canvas.Root(), "List", {540, 1000}, 600);
    Node& item = Square(list, "Item", {540, 1000}, 200);
    LogDrag(list);
    int clicks = 0;
    item.OnClick([&] { ++clicks; });

    events.PointerDown({540, 1000});
    events.PointerMove({540, 1009});  // 9 units: still a tap
    events.PointerUp({540, 1009});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clicks, 1);

    events.PointerDown({540, 1000});
    // The move that crosses the threshold delivers begin and drag together, so two moves log one
    // begin and two drags.
    events.PointerMove({540, 1011});
    events.PointerMove({540, 1050});
    EXPECT_FALSE(item.Get<Button>()->Pressed());  // a drag takes the press back
    // The release at y 1050 is still over the item, which ends at 1100, so it is the drag that
    // cancels the click and not the finger leaving.
    events.PointerUp({540, 1050});
    EXPECT_EQ(log, (std::vector<std::string>{"List:begin", "List:drag", "List:drag", "List:end"}));
    EXPECT_EQ(clicks, 1);  // a drag is no click
}

TEST_F(EventsTest, DragEventsCarryPositions) {
    Node& area = Square(canvas.Root(), "Area", {540, 1000}, 600);
    Vec2 start, last, delta;
    // pressPosition is where the finger went down, not where the threshold was crossed.
    area.OnBeginDrag([&](PointerEvent& ev) { start = ev.pressPosition; })
        .OnDrag([&](PointerEvent& ev) {
            last = ev.position;
            delta = ev.delta;
        })
        .OnEndDrag([](PointerEvent&) {});
    events.PointerDown({500, 1000});
    events.PointerMove({500, 980});
    // The delta counts from the previous move, 900 - 980 = -80, and not from the press.
    events.PointerMove({500, 900});
    EXPECT_EQ(start, (Vec2{500, 1000}));
    EXPECT_EQ(last, (Vec2{500, 900}));
    EXPECT_EQ(delta, (Vec2{0, -80}));  // finger moved up: y shrank
    events.PointerUp({500, 900});
}

TEST_F(EventsTest, PointerOverUiFollowsTheLastPosition) {
    Square(canvas.Root(), "Button", {540, 2200}, 150);
    // Before the first pointer event there is no position to test, so the answer is false.
    // Afterwards a mere move is enough; no press is needed.
    EXPECT_FALSE(events.IsPointerOverUI());
    events.PointerMove({540, 2200});
    EXPECT_TRUE(events.IsPointerOverUI());
    events.PointerMove({540, 1000});
    EXPECT_FALSE(events.IsPointerOverUI());
}

// A mouse moving with no button held: enter and exit follow it, the clickable under it is
// hovered (a button shows it), and nothing is pressed, clicked or dragged.
TEST_F(EventsTest, APointerWithNoButtonHeldHovers) {
    Node& a = Square(canvas.Root(), "A", {300, 300});
    Node& b = Square(canvas.Root(), "B", {800, 300});
    Node& plain = Square(canvas.Root(), "Plain", {300, 900});
    Node& off = Square(canvas.Root(), "Off", {800, 900});
    // Plain only listens for clicks (a blank area that closes something): no button, no hand.
    for (Node* n : {&a, &b, &plain, &off}) LogAll(*n);
    for (Node* n : {&a, &b, &off}) n->OnClick([this, n] { log.push_back(n->Name() + ":onclick"); });
    LogDrag(b);
    off.Get<Button>()->SetInteractable(false);
    struct Step {
        Vec2 to;
        std::vector<std::string> log;
        Node* hovered;
    };
    const Step steps[] = {
        {{300, 300}, {"A:enter"}, &a},
        {{320, 310}, {}, &a},
        {{800, 300}, {"A:exit", "B:enter"}, &b},
        {{300, 900}, {"B:exit", "Plain:enter"}, nullptr},
        {{800, 900}, {"Plain:exit", "Off:enter"}, nullptr},
        {{540, 2000}, {"Off:exit"}, nullptr},
    };
    for (const Step& step : steps) {
        log.clear();
        events.PointerMove(step.to);
        EXPECT_EQ(log, step.log) << step.to.x << "," << step.to.y;
        EXPECT_EQ(events.HoveredClickable(), step.hovered) << step.to.x << "," << step.to.y;
        for (Node* n : {&a, &b, &off})
            EXPECT_EQ(n->Get<Button>()->Hovered(), n == step.hovered) << n->Name();
        EXPECT_FALSE(events.PointerIsDown());
    }
}

// A click under a resting mouse: the hover gives way to the press and comes back after it.
TEST_F(EventsTest, HoverGivesWayToAPressAndComesBack) {
    Node& a = Square(canvas.Root(), "A", {300, 300});
    int clicks = 0;
    a.OnClick([&] { ++clicks; });
    auto& button = *a.Get<Button>();
    events.PointerMove({300, 300});
    ASSERT_TRUE(button.Hovered());
    events.PointerDown({300, 300});
    EXPECT_TRUE(button.Pressed());
    EXPECT_FALSE(button.Hovered());
    events.PointerUp({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Hovered()) << "a finger leaves the screen";
    events.PointerMove({300, 300});
    EXPECT_TRUE(button.Hovered()) << "the mouse is still there";
    a.SetActive(false);
    events.PointerMove({301, 300});
    EXPECT_FALSE(button.Hovered()) << "a hidden button is no longer under the pointer";
    EXPECT_EQ(events.HoveredClickable(), nullptr);
}

TEST_F(EventsTest, KeysGoToTheAppUnlessAFieldIsEdited) {
    std::vector<Key> keys;
    // Receives the keys that no edited field has taken.
    events.OnKey = [&](Key k) { keys.push_back(k); };
    Node& fieldNode = Square(canvas.Root(), "Input", {540, 500}, 300);
    Node& textNode = fieldNode.Add("Text").Stretch();
    Node& placeholder = fieldNode.Add("Placeholder").Stretch();
    placeholder.Text("请输入");
    InputField& field = fieldNode.Ensure<InputField>();
    field.SetTextNode(textNode);
    field.SetPlaceholder(placeholder);
    std::vector<std::string> changes, ends;
    field.OnValueChanged = [&](const std::string& s) { changes.push_back(s); };
    field.OnEndEdit = [&](const std::string& s) { ends.push_back(s); };

    events.KeyDown(Key::Backspace);  // nothing edited: the back key
    EXPECT_EQ(keys, std::vector<Key>{Key::Back});
    events.KeyUp(Key::Backspace);
    // Both flags hold at once because press and release fell into the same input frame. They stay
    // set until BeginInputFrame clears them.
    EXPECT_TRUE(events.GetKeyDown(Key::Back));
    EXPECT_TRUE(events.GetKeyUp(Key::Back));
    events.BeginInputFrame();
    EXPECT_FALSE(events.GetKeyDown(Key::Back));
    EXPECT_FALSE(events.GetKeyUp(Key::Back));

    // The tap gives the field the focus; from here on text and Backspace go to it.
    Tap({540, 500});
    EXPECT_TRUE(field.Focused());
    events.TextInput("周五");
    events.TextInput("开会");
    // Removes a whole character, not a byte: each of these characters takes three bytes in UTF-8.
    events.KeyDown(Key::Backspace);
    events.KeyUp(Key::Backspace);
    EXPECT_EQ(field.Value(), "周五开");
    // The release belongs to the field as well. If it leaked out, the app would see a back key
    // that was never pressed.
    EXPECT_FALSE(events.GetKeyUp(Key::Back));
    EXPECT_EQ(textNode.Get<Text>()->Value(), "周五开");
    EXPECT_FALSE(placeholder.ActiveSelf());
    EXPECT_EQ(keys.size(), 1u);  // editing keys stayed in the field

    Tap({540, 1500});  // a tap elsewhere ends editing
    EXPECT_FALSE(field.Focused());
    EXPECT_EQ(ends, std::vector<std::string>{"周五开"});
    // One report per edit, in order, with Backspace counting as an edit.
    EXPECT_EQ(changes, (std::vector<std::string>{"周五", "周五开会", "周五开"}));

    field.SetText("");
    EXPECT_TRUE(placeholder.ActiveSelf());
}

// Enter and Esc while a field is edited: each ends editing, and the field says which it was.
TEST_F(EventsTest, EnterSubmitsAndEscCancelsAnEditedField) {
    struct Case {
        const char* what;
        bool multiLine;
        bool hasSubmit;
        Key key;
        KeyModifiers modifiers;
        const char* value;  // the field's text after the key
        bool focused;       // still edited
        const char* said;   // "submit", "cancel" or ""
    };
    const Case cases[] = {
        {"one line: Enter submits", false, true, Key::Enter, {}, "写", false, "submit"},
        {"one line: Shift+Enter submits too", false, true, Key::Enter, {.shift = true}, "写", false, "submit"},
        {"one line without a submit: Enter ends", false, false, Key::Enter, {}, "写", false, ""},
        {"many lines with a submit: Enter submits", true, true, Key::Enter, {}, "写", false, "submit"},
        {"many lines: Shift+Enter is a new line", true, true, Key::Enter, {.shift = true}, "写\n", true, ""},
        {"many lines without a submit: Enter is a new line", true, false, Key::Enter, {}, "写\n", true, ""},
        {"Esc cancels", false, true, Key::Back, {}, "写", false, "cancel"},
        {"Esc cancels many lines", true, true, Key::Back, {}, "写", false, "cancel"},
        {"Ctrl+letter stays out of the field", false, true, Key::N, {.ctrl = true}, "写", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas fresh{2340};
        EventSystem& ev = fresh.Events();
        std::vector<Key> appKeys;
        ev.OnKey = [&](Key k) { appKeys.push_back(k); };
        Node& fieldNode = fresh.Root().Add("Input").Stretch();
        fieldNode.Image(Color::White());
        Node& textNode = fieldNode.Add("Text").Stretch();
        InputField& field = fieldNode.Ensure<InputField>();
        field.SetTextNode(textNode);
        field.multiLine = c.multiLine;
        std::string said;
        if (c.hasSubmit) field.OnSubmit = [&] { said += "submit"; };
        field.OnCancel = [&] { said += "cancel"; };
        field.Select();
        ev.TextInput("写");
        ev.KeyDown(c.key, c.modifiers);
        EXPECT_EQ(field.Value(), c.value);
        EXPECT_EQ(field.Focused(), c.focused);
        EXPECT_EQ(said, c.said);
        EXPECT_TRUE(appKeys.empty());  // the app never hears a key the field took
        EXPECT_FALSE(ev.GetKeyDown(c.key, c.modifiers));
    }
}

TEST_F(EventsTest, CtrlKeysAreNotThePlainKeys) {
    std::vector<Key> keys;
    events.OnKey = [&](Key k) { keys.push_back(k); };
    events.KeyDown(Key::N, {.ctrl = true});
    EXPECT_TRUE(events.GetKeyDown(Key::N, {.ctrl = true}));
    EXPECT_FALSE(events.GetKeyDown(Key::N));  // a debug letter does not fire with Ctrl
    EXPECT_TRUE(keys.empty());
    events.KeyDown(Key::Tab, {.shift = true});
    EXPECT_TRUE(events.GetKeyDown(Key::Tab));
    EXPECT_TRUE(events.GetKeyDown(Key::Tab, {.shift = true}));
    EXPECT_FALSE(events.GetKeyDown(Key::Tab, {}));
    EXPECT_EQ(keys, std::vector<Key>{Key::Tab});
    // Taken once, a press is gone for whoever polls after.
    EXPECT_TRUE(events.TakeKeyDown(Key::Tab));
    EXPECT_FALSE(events.GetKeyDown(Key::Tab));
    EXPECT_FALSE(events.TakeKeyDown(Key::Tab));
    EXPECT_FALSE(events.TakeKeyDown(Key::N));  // Ctrl+N is not taken as N
    EXPECT_TRUE(events.GetKeyDown(Key::N, {.ctrl = true}));
}

// Scroll keys go to the list under the pointer, else to the one last pressed; never to a list
// that has since been hidden.
TEST_F(EventsTest, ScrollKeysGoToTheFocusedList) {
    std::vector<std::string> got;
    auto listen = [&](Node& n) {
        n.OnScroll([&got, name = n.Name()](PointerEvent& e) {
            got.push_back(name + ":" + std::to_string(int(e.step)));
        });
    };
    Node& left = Square(canvas.Root(), "Left", {200, 500}, 300);
    Node& right = Square(canvas.Root(), "Right", {800, 500}, 300);
    Node& inner = Square(right, "Inner", {800, 500}, 100);
    listen(left);
    listen(right);
    events.KeyDown(Key::Down);  // no pointer yet, nothing pressed: no list
    EXPECT_TRUE(got.empty());
    events.PointerMove({800, 500});  // over a child of the right list
    events.KeyDown(Key::PageDown);
    Tap({200, 500});  // the left list is pressed and left
    events.PointerMove({540, 1500});
    events.KeyDown(Key::End);
    events.KeyDown(Key::Left);  // not a scroll key
    events.KeyDown(Key::Up, {.ctrl = true});
    // A page laid over the left list hides it from the keys as from the pointer.
    Node& cover = Square(canvas.Root(), "Cover", {200, 500}, 400);
    events.KeyDown(Key::PageUp);
    cover.SetActive(false);
    left.SetActive(false);
    events.KeyDown(Key::Home);
    EXPECT_EQ(got, (std::vector<std::string>{"Right:" + std::to_string(int(ScrollStep::PageDown)),
                                             "Left:" + std::to_string(int(ScrollStep::End))}));
    (void)inner;
}

// A right click goes to the nearest secondary handler up from what is under it, ends the
// editing of another field, and is no tap: neither click nor down.
TEST_F(EventsTest, ASecondaryClickIsNoTap) {
    Node& card = Square(canvas.Root(), "Card", {540, 500}, 400);
    LogAll(card);
    card.OnSecondaryClick([this](PointerEvent& e) {
        log.push_back("Card:secondary@" + std::to_string(int(e.position.x)));
    });
    Square(card, "Label", {540, 500}, 100);
    Node& fieldNode = Square(canvas.Root(), "Field", {540, 1500}, 300);
    InputField& field = fieldNode.Ensure<InputField>();
    field.Select();
    events.SecondaryClick({540, 1500});  // on the field itself: it stays edited
    EXPECT_TRUE(field.Focused());
    events.SecondaryClick({560, 510});  // on the label inside the card
    EXPECT_FALSE(field.Focused());
    events.SecondaryClick({100, 100});  // on nothing
    EXPECT_EQ(log, (std::vector<std::string>{"Card:secondary@560"}));
    EXPECT_FALSE(events.PointerIsDown());
}

TEST_F(EventsTest, RemovingTheDraggedNodeMidDragIsSafe) {
    Node& area = Square(canvas.Root(), "Area", {540, 1000}, 600);
    LogDrag(area);
    events.PointerDown({540, 1000});
    events.PointerMove({540, 1100});
    // By now the event system has this node as the target of a running drag. Destroying it must
    // drop that target, so the later move and release reach no handler and even the end event is
    // left out.
    area.Destroy();
    events.PointerMove({540, 1200});
    events.PointerUp({540, 1200});
    EXPECT_EQ(log, (std::vector<std::string>{"Area:begin", "Area:drag"}));
}

}  // namespace
}  // namespace engine::ui
