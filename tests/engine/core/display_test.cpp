/*
 * Checks the display tree, touch routing, screen fitting, headless drawing and alerts. The
 * geometry tests build groups by hand and compare points in content coordinates, with no engine
 * running. The touch, render and alert tests start a `Harness`, put objects on the stage or scene
 * layer, send touches at content positions and read back what the listeners recorded. Those
 * listeners capture the test's local variables by reference, so changing a local between touches
 * changes how a listener answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/input/screen.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {
// Compares within a millionth per axis, since rotations go through sines and cosines and seldom
// come out exact.
void expect_near(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
}
}  // namespace

TEST(Display, TransformsThroughNestedGroups) {
    auto outer = Group::make();
    outer->x = 100;
    outer->y = 50;
    outer->rotation = 90;
    auto inner = Group::make();
    // Only x is doubled, so the order of scale and rotation matters: turning first would stretch
    // the other axis.
    inner->xScale = 2;
    outer->insert(inner);
    auto r = Rect::make(10, 20);
    r->x = 5;
    inner->insert(r);
    // (5,0) scaled by 2 -> (10,0), rotated 90 clockwise -> (0,10), moved -> (100,60)
    expect_near(r->local_to_content({0, 0}), {100, 60});
    expect_near(r->content_to_local({100, 60}), {0, 0});
    Bounds b = r->content_bounds();
    EXPECT_NEAR(b.width(), 20, 1e-6);   // the rect's 20 of height lies across after the turn
    EXPECT_NEAR(b.height(), 20, 1e-6);  // its 10 of width, doubled
}

TEST(Display, AnchorsReferencePointsAndAnchoredChildren) {
    auto r = Rect::make(40, 20);
    r->set_reference_point("TopLeft");
    r->x = 10;
    r->y = 10;
    auto g = Group::make();
    g->insert(r);
    Bounds b = r->content_bounds();
    // With its top left corner at (10, 10), the 40 by 20 rect spans 10 to 50 across and 10 to 30
    // down.
    EXPECT_DOUBLE_EQ(b.xMin, 10);
    EXPECT_DOUBLE_EQ(b.yMax, 30);
    r->set_reference_point("BottomRight");
    // Changing the reference point leaves `x` and `y` alone and shifts the picture instead: the
    // right edge now sits at 10.
    EXPECT_DOUBLE_EQ(r->content_bounds().xMax, 10);
    EXPECT_FALSE(anchor_for_reference_point("Middle"));

    g->anchorChildren = true;
    g->anchorX = 0.5;
    g->anchorY = 0.5;
    Bounds gb = g->content_bounds();
    EXPECT_NEAR((gb.xMin + gb.xMax) / 2, 0, 1e-9);  // the bounds' centre sits at the group's origin
    EXPECT_NEAR((gb.yMin + gb.yMax) / 2, 0, 1e-9);
}

// A point inside a children-anchored group, as a rig of a character is: the group's children offset
// counts, and placing a child of another such group on that spot lands it there.
TEST(Display, PositionInFollowsAnchoredChildren) {
    auto layer = Group::make();
    layer->x = 30;
    layer->y = 40;
    auto head = Group::make();
    head->anchorChildren = true;
    head->anchorX = 0.5;
    head->anchorY = 1;
    head->x = 100;
    head->y = 200;
    head->xScale = head->yScale = 0.5;
    head->rotation = 90;
    layer->insert(head);
    auto picture = Rect::make(80, 180);
    head->insert(picture);
    // The rig lies wholly inside the picture's 80 by 180, so the children's bounds are the
    // picture's alone. With `anchorY` at 1 their bottom edge, 90 below the centre, is moved to the
    // group's origin.
    auto rig = Rect::make(4, 4);
    rig->x = 10;
    rig->y = 20;
    head->insert(rig);

    const Vec2 on_screen = position_in(*rig);
    expect_near(on_screen, rig->local_to_content({0, 0}));
    // The naive way leaves out the offset of the anchored children (here 90 units up, halved, turned).
    const Vec2 naive = head->local_to_content({rig->x, rig->y});
    // The offset of 90 halved by the scale is 45 units on screen, so 40 leaves a little room.
    EXPECT_GT(std::hypot(naive.x - on_screen.x, naive.y - on_screen.y), 40);
    // The layer is only moved by (30, 40), neither turned nor scaled, so its coordinates differ
    // from the screen's by just that.
    expect_near(position_in(*rig, layer.get()), {on_screen.x - 30, on_screen.y - 40});
    // The last argument is a point in the rig's own coordinates; a null group asks for content
    // coordinates.
    expect_near(position_in(*rig, nullptr, {2, 0}), rig->local_to_content({2, 0}));

    auto other = Group::make();
    other->anchorChildren = true;
    other->x = -15;
    other->rotation = 30;
    layer->insert(other);
    auto filler = Rect::make(1000, 1000);  // so large that the mark never moves the children's bounds
    filler->x = 7;
    other->insert(filler);
    auto mark = Rect::make(2, 2);
    other->insert(mark);
    // Asks for the rig's place in the coordinates that `other` gives its children, so it can be
    // assigned to the mark as it is, although the two groups differ in turn, scale and anchoring.
    const Vec2 at = position_in(*rig, other.get());
    mark->x = at.x;
    mark->y = at.y;
    expect_near(position_in(*mark), on_screen);
}

TEST(Display, InsertOrderAndMoveKeepingScreenPosition) {
    auto stage = Group::make();
    auto a = Group::make(), b = Group::make();
    b->x = 50;
    b->rotation = 30;
    b->xScale = b->yScale = 2;
    stage->insert(a);
    stage->insert(b);
    auto r = Rect::make(10, 10);
    r->x = 70;
    r->y = 20;
    a->insert(r);
    // A point away from the object's origin is followed, because the origin alone would not show a
    // wrong rotation or scale.
    Vec2 before = r->local_to_content({3, 4});
    // Moves the rect from `a` to `b` and rewrites its own transform to cancel the turn and
    // doubling of `b`.
    b->insert_keep_position(r);
    EXPECT_EQ(r->parent(), b.get());
    expect_near(r->local_to_content({3, 4}), before);

    auto c = Rect::make(1, 1), d = Rect::make(1, 1);
    b->insert(0, c);
    // An index past the end appends, so the children are now `c`, `r`, `d`.
    b->insert(99, d);
    EXPECT_EQ(b->child(0), c);
    EXPECT_EQ(b->child(2), d);
    // The front is the end of the list, drawn last: the order becomes `r`, `d`, `c`.
    c->to_front();
    EXPECT_EQ(b->child(2), c);
    d->remove_self();
    EXPECT_TRUE(d->removed());
    EXPECT_EQ(b->num_children(), 2u);
}

TEST(Touch, TopmostFirstChildBeforeParentClaimsAndFocus) {
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> got;
    auto group = Group::make();
    group->x = 160;
    group->y = 240;
    group->rotation = 45;
    group->xScale = group->yScale = 2;
    e.stage()->insert(group);
    auto back = Rect::make(20, 20), front = Rect::make(20, 20);
    group->insert(back);
    group->insert(front);
    bool front_claims = false;
    front->add_touch([&](TouchEvent& ev) { got.push_back("front:" + ev.phase); return front_claims; });
    back->add_touch([&](TouchEvent& ev) { got.push_back("back:" + ev.phase); return false; });
    group->add_touch([&](TouchEvent& ev) { got.push_back("group:" + ev.phase); return true; });

    // A corner of the rotated, doubled square: inside after the turn, outside before it.
    h.touch("began", 160, 240 - 25);
    // Children are asked from the last inserted to the first, then their parent. Each false passes
    // the touch on, and the group's true ends the walk.
    EXPECT_EQ(got, (std::vector<std::string>{"front:began", "back:began", "group:began"}));
    h.touch("ended", 160, 240 - 25);
    got.clear();
    // From here the front rect's listener returns true, so neither `back` nor the group hears of
    // the next press.
    front_claims = true;
    h.touch("began", 160 + 25, 240 - 25);  // outside the turned square
    EXPECT_TRUE(got.empty());
    h.touch("ended", 160 + 25, 240 - 25);
    h.touch("began", 160, 240);
    EXPECT_EQ(got, (std::vector<std::string>{"front:began"}));

    // With the focus, later phases go to the object wherever the finger is.
    e.input().set_focus(back);
    got.clear();
    h.touch("moved", 0, 0);
    h.touch("ended", 0, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"back:moved", "back:ended"}));
}

TEST(Touch, HiddenObjectsHitTestableTapsAndSyntheticEvents) {
    Harness h;
    Engine& e = h.engine();
    auto hidden = Rect::make(50, 50);
    hidden->x = hidden->y = 100;
    hidden->isVisible = false;
    e.stage()->insert(hidden);
    int touches = 0, taps = 0;
    hidden->add_touch([&](TouchEvent&) { ++touches; return true; });
    hidden->add_tap([&](TouchEvent&) { ++taps; return true; });
    h.tap(100, 100);
    EXPECT_EQ(touches + taps, 0);
    // Lets an invisible object receive touches all the same.
    hidden->isHitTestable = true;
    h.tap(100, 100);
    // One tap is two touch events, began and ended, and one tap event on top.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(taps, 1);
    h.drag(100, 100, 120, 120);  // moved too far for a tap
    EXPECT_EQ(taps, 1);
    // The event goes straight to the object with only its phase set; the result is true because
    // the touch listener claims it.
    TouchEvent ev;
    ev.phase = "began";
    EXPECT_TRUE(e.input().dispatch_to(hidden, ev));
}

TEST(Screen, LetterboxAndVisibleArea) {
    // `ox` and `oy` are offsets in pixels, while `vx` to `vh` give the visible area in content
    // units.
    struct Case { int w, h; double scale, ox, oy, vx, vy, vw, vh; bool hd; };
    const Case cases[] = {
        {320, 480, 1, 0, 0, 0, 0, 320, 480, false},
        {640, 960, 2, 0, 0, 0, 0, 320, 480, true},
        {1080, 1920, 3.375, 0, 150, 0, -44.444444, 320, 568.888889, true},  // tall phone: more height shows
        {1536, 2048, 4.2666667, 85.333333, 0, -20, 0, 360, 480, true},      // tablet: wider, cut at the design area
        {560, 840, 1.75, 0, 0, 0, 0, 320, 480, true},                       // the "-hd" threshold
        {558, 837, 1.74375, 0, 0, 0, 0, 320, 480, false},
    };
    for (const auto& c : cases) {
        ScreenFit f = fit_screen(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(f.scale, c.scale, 1e-4);
        EXPECT_NEAR(f.offset_x, c.ox, 1e-3);
        EXPECT_NEAR(f.offset_y, c.oy, 1e-3);
        EXPECT_NEAR(f.screenOriginX, c.vx, 1e-3);
        EXPECT_NEAR(f.screenOriginY, c.vy, 1e-3);
        EXPECT_NEAR(f.actualContentWidth, c.vw, 1e-3);
        EXPECT_NEAR(f.actualContentHeight, c.vh, 1e-3);
        EXPECT_EQ(f.hd, c.hd);
        // There and back must give the same point, so both directions have to apply the same scale
        // and offset.
        Vec2 back = f.px_to_content(f.content_to_px().apply({10, 20}));
        EXPECT_NEAR(back.x, 10, 1e-9);
        EXPECT_NEAR(back.y, 20, 1e-9);
    }
}

TEST(Render, HeadlessFrameDrawsShapesAndPlaceholders) {
    Harness h;
    Engine& e = h.engine();
    auto r = Rect::make(100, 100);
    r->x = 60;
    r->y = 60;
    r->setFillColor(1, 0, 0);
    e.stage()->insert(r);
    auto text = Text::make(e.resources(), "Hello", {"", 20});
    // Only a lower bound, as the exact width depends on the font in use.
    EXPECT_GT(text->get_width(), 20);
    e.stage()->insert(text);
    Color c = h.pixel(60, 60);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0, 0.02);
    // Far from both objects, where the frame must have stayed black.
    Color outside = h.pixel(300, 400);
    EXPECT_NEAR(outside.r + outside.g + outside.b, 0, 0.02);
    auto dir = e.dirs().temporary;
    EXPECT_TRUE(h.screenshot(dir / "shot.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

TEST(Alerts, AnsweredLaterWithTheButtonPosition) {
    Harness h;
    Engine& e = h.engine();
    int answered = -1;
    e.alerts().show("Rate us", "Do you like it?", {"Rate", "Later", "Never"}, [&](int i) { answered = i; });
    EXPECT_TRUE(e.alerts().is_open());
    // The shade is modal: a touch elsewhere goes nowhere.
    int under = 0;
    // Larger than the 320 by 480 screen and centred on it, so any touch that leaked past the alert
    // would land here and be counted.
    auto r = Rect::make(400, 600);
    r->x = 160;
    r->y = 240;
    e.scene_layer()->insert(r);
    r->add_tap([&](TouchEvent&) { ++under; return true; });
    h.tap(10, 10);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(answered, -1);
    ASSERT_TRUE(h.tap("native_alert_button_2"));
    // Buttons are numbered from 1, so this is "Later".
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(e.alerts().is_open());
    EXPECT_FALSE(h.answer_alert(1));
    auto id = e.alerts().show("t", "m", {"OK"}, [&](int i) { answered = i; });
    // Cancelling closes the alert without calling its callback, so `answered` keeps the earlier 2.
    EXPECT_TRUE(e.alerts().cancel(id));
    EXPECT_EQ(answered, 2);
}

TEST(Alerts, TheFingerThatOpensAnAlertCannotPressItsButton) {
    Harness h;
    Engine& e = h.engine();
    int answered = -1;
    std::vector<std::string> phases;
    auto opener = Rect::make(320, 480);
    opener->x = 160;
    opener->y = 240;
    e.scene_layer()->insert(opener);
    // The listener is kept by the opener itself; a strong pointer captured in it would form a
    // cycle, and the rect would never be freed.
    std::weak_ptr<Rect> weak = opener;
    opener->add_touch([&, weak](TouchEvent& ev) {
        phases.push_back(ev.phase);
        // Later phases are only recorded; without this return each of them would open another
        // alert.
        if (ev.phase != "began") return true;
        e.input().set_focus(weak.lock());  // as a button does, so it hears how its touch ends
        e.alerts().show("t", "m", {"OK"}, [&](int i) { answered = i; });
        return true;
    });
    // Press where the alert's button will be, and let go there.
    h.touch("began", 160, 240);
    auto button = h.find("native_alert_button_1");
    ASSERT_TRUE(button);
    auto c = h.centre_of(*button);
    h.touch("moved", c.x, c.y);
    h.touch("ended", c.x, c.y);
    EXPECT_EQ(answered, -1);
    // The opener hears that its touch was cancelled, and the later move and release reach neither
    // it nor the button under the finger.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
    h.tap(c.x, c.y);  // a new press answers it
    EXPECT_EQ(answered, 1);
}
