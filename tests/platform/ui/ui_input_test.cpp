// Pointer routing: the topmost widget that catches the pointer takes a press, unavailable
// controls still block, groups let presses through, several fingers at once, and the interface
// event stream after the widgets.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/type_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace kb;
using namespace kb::test;

namespace {

// At 1280x720 with a 1280x720 reference the canvas scale is 1, so positions read directly.
// Back covers x 440..840, y 160..560; Front is the 100x100 square in its middle with a label;
// Locked (x 760..820) cannot be used; the ghost group lets presses through to Back at x 460..520;
// the frozen group's button sits at (640, 210).
const char* kButtons = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "UiRect", "sizeDelta": [400, 400]},
                                    {"type": "Image", "color": [0.2, 0.2, 0.2, 1]}, {"type": "Button"}]},
    {"name": "Front", "components": [{"type": "UiRect", "sizeDelta": [100, 100]},
                                     {"type": "Image", "color": [0.9, 0.1, 0.1, 1]}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Go"}]}]},
    {"name": "Locked", "components": [{"type": "UiRect", "anchoredPosition": [150, 0], "sizeDelta": [60, 60]},
                                      {"type": "Image", "color": [0, 1, 0, 1]}, {"type": "Button", "interactable": false}]},
    {"name": "Ghost", "components": [{"type": "CanvasGroup", "blocksRaycasts": false},
                                     {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [{"name": "GhostButton", "components": [
        {"type": "UiRect", "anchoredPosition": [-150, 0], "sizeDelta": [60, 60]}, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Frozen", "components": [{"type": "CanvasGroup", "interactable": false},
                                      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [{"name": "FrozenButton", "components": [
        {"type": "UiRect", "anchoredPosition": [0, 150], "sizeDelta": [60, 60]}, {"type": "Image"}, {"type": "Button"}]}]}
  ]},
  {"name": "Listener", "components": [{"type": "InterfaceRecorder"}]}
])";

// Counts clicks per button name. An entry appears in the map on the first click of that name, so
// comparing the whole map with an expected one also catches a click on a watched button that
// should have stayed quiet. The listeners hold a pointer to this object, so it must not move or go
// away while clicks can still arrive.
struct ClickCounter {
  std::map<std::string, int> clicks;
  void watch(UiWorld& w, std::initializer_list<const char*> names) {
    for (const char* n : names)
      w.get<Button>(n).onClick.addListener([this, n](const Value&) { clicks[n]++; });
  }
};

// Clicks one point per case and checks which button heard it. The canvas centre is (640, 360) and
// anchored positions count upwards, while pointer positions count downwards: FrozenButton at [0,
// 150] is centred on y 360 - 150 = 210.
TEST(UiPointer, TopmostCatchingWidgetTakesTheClick) {
  struct Case {
    const char* what;
    glm::vec2 at;
    const char* clicked;  // nullptr: nothing
  };
  const Case cases[] = {
      {"front square over the back panel, through its label", {640, 360}, "Front"},
      {"back panel around it", {500, 250}, "Back"},
      {"a group that blocks no raycasts lets the press reach what is beneath", {490, 360}, "Back"},
      {"an unavailable button does nothing and hides the panel beneath", {790, 360}, nullptr},
      {"a group that is not interactable does nothing and hides the panel beneath",
       {640, 210},
       nullptr},
      {"empty screen", {100, 100}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps clicks and press state from carrying over into the next one.
    UiWorld w(kButtons);
    ClickCounter counter;
    counter.watch(w, {"Back", "Front", "Locked", "GhostButton", "FrozenButton"});
    w.click(c.at);
    std::map<std::string, int> expected;
    // With nullptr the expected map stays empty, so the comparison demands that none of the five
    // buttons clicked.
    if (c.clicked) expected[c.clicked] = 1;
    EXPECT_EQ(counter.clicks, expected);
  }
}

// Press and release must land on the same button, but the path between them does not matter. The
// first gesture goes from Front to Back and counts for neither; the second starts on Back, crosses
// Front and ends on Back, which gives the single click expected.
TEST(UiPointer, ClickNeedsTheReleaseOverTheSameButton) {
  UiWorld w(kButtons);
  ClickCounter counter;
  counter.watch(w, {"Back", "Front"});
  w.press({640, 360});
  w.move({500, 250});
  w.release({500, 250});  // slid off onto Back: neither clicks
  w.press({500, 250});
  w.move({640, 360});
  w.move({505, 255});
  w.release({505, 255});  // left and came back: Back clicks
  EXPECT_EQ(counter.clicks, (std::map<std::string, int>{{"Back", 1}}));
}

// An inactive object and a disabled component behave differently. With Front inactive, the click
// at the centre falls through to Back and makes the one count. With Back's Button component
// disabled, the second click adds nothing, so the count stays at 1.
TEST(UiPointer, HiddenWidgetsAreNotHit) {
  UiWorld w(kButtons);
  ClickCounter counter;
  counter.watch(w, {"Back", "Front"});
  w.world.find("Front")->setActive(false);
  w.click({640, 360});
  w.get<Button>("Back").setEnabled(false);
  w.click({500, 250});  // a disabled button's image still blocks, but nothing clicks
  EXPECT_EQ(counter.clicks, (std::map<std::string, int>{{"Back", 1}}));
}

TEST(UiPointer, HigherSortOrderCanvasIsOnTopWhateverTheSceneOrder) {
  // Both buttons cover the same 100x100 square at the centre, and the canvas with the higher
  // sortOrder comes first in the scene. If scene order decided, BottomButton would lie on top and
  // take the click.
  UiWorld w(R"([
    {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "TopButton", "components": [{"type": "UiRect", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [
      {"name": "BottomButton", "components": [{"type": "UiRect", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"}]}]}
  ])");
  ClickCounter counter;
  counter.watch(w, {"TopButton", "BottomButton"});
  w.click({640, 360});
  EXPECT_EQ(counter.clicks, (std::map<std::string, int>{{"TopButton", 1}}));
  std::vector<std::string> order;
  // The layout lists canvases by rising sortOrder, with a canvas followed by its children. Later
  // entries lie on top, which is why TopButton comes last and wins the click above.
  for (const UiNode& n : w.ui.layout()) order.push_back(n.object->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "BottomButton", "Top", "TopButton"}));
}

TEST(UiPointer, ToggleFlipsOnClickAndReportsTheNewState) {
  // Neither toggle has an Image, so this also shows that a Toggle catches the pointer by itself.
  // Music gives no isOn value and is expected to start on, like Sound.
  UiWorld w(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Sound", "components": [{"type": "UiRect", "sizeDelta": [40, 40]}, {"type": "Toggle", "isOn": true}]},
    {"name": "Music", "components": [{"type": "UiRect", "anchoredPosition": [100, 0], "sizeDelta": [40, 40]},
                                     {"type": "Toggle", "interactable": false}]}]}])");
  std::vector<bool> reported;
  w.get<Toggle>("Sound").onValueChanged.addListener(
      [&](const Value& v) { reported.push_back(std::get<bool>(v)); });
  // Sound starts on, so two clicks report false and then true. The third click lands on Music, 100
  // to the right of the centre, which is not interactable and therefore keeps its state.
  w.click({640, 360});
  w.click({640, 360});
  w.click({740, 360});
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
  EXPECT_TRUE(w.get<Toggle>("Music").isOn);
}

// Two pedals held by two fingers: each release belongs to the finger that pressed.
TEST(UiPointer, PointerEventsFollowEachFingerSeparately) {
  // Anchor and pivot share a corner, so the pedals sit flush in the bottom corners: Gas covers x
  // 1080..1280 and Left x 0..200, both at y 520..720 in pointer coordinates.
  UiWorld w(R"([{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                    "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "PointerEvents"}]},
    {"name": "Left", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "PointerEvents"}]}]}])");
  std::vector<std::string> log;
  for (const char* name : {"Gas", "Left"}) {
    auto& pe = w.get<PointerEvents>(name);
    // The name is captured by value because the loop variable changes before the listeners run;
    // the log is captured by reference so both pedals write to one sequence.
    pe.onPointerDown.addListener(
        [&log, name](const Value&) { log.push_back(std::string(name) + " down"); });
    pe.onPointerUp.addListener(
        [&log, name](const Value&) { log.push_back(std::string(name) + " up"); });
    pe.onPointerClick.addListener(
        [&log, name](const Value&) { log.push_back(std::string(name) + " click"); });
  }
  w.press({1180, 620}, 1);  // gas, bottom right
  w.press({100, 620}, 2);   // steer left, bottom left
  EXPECT_EQ(w.ui.pointersDown(), 2);
  w.release({100, 620}, 2);
  // Finger 1 still holds Gas here, so lifting finger 2 must not produce a "Gas up".
  EXPECT_EQ(log, (std::vector<std::string>{"Gas down", "Left down", "Left up", "Left click"}));
  w.move({640, 300}, 1);  // the finger slides off the pedal: the pedal still hears its release
  w.release({640, 300}, 1);
  // Gas hears its release but no click, because the finger was no longer over it when it lifted.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Gas down", "Left down", "Left up", "Left click", "Gas up"}));
  EXPECT_EQ(w.ui.pointersDown(), 0);
}

// A second press with the same pointer id, with no release between, first ends the old press. The
// pedal therefore hears "up" before the new "down", and its downs and ups stay paired; without
// that a held pedal could count two presses and one release.
TEST(UiPointer, APressWhoseReleaseWasLostLetsThePedalGoFirst) {
  UiWorld w(R"([{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "PointerEvents"}]}]}])");
  std::vector<std::string> log;
  auto& gas = w.get<PointerEvents>("Gas");
  gas.onPointerDown.addListener([&](const Value&) { log.push_back("down"); });
  gas.onPointerUp.addListener([&](const Value&) { log.push_back("up"); });
  w.press({640, 360});
  w.press({640, 360});
  w.release({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
}

// The group sits on the canvas object itself and switches off the pedal beneath it. The pedal's
// three signals stay silent, yet the recorder still sees the press and release as used: a control
// that cannot be operated keeps the pointer from reaching the world.
TEST(UiPointer, PedalsInAGroupThatIsNotInteractableStayQuiet) {
  UiWorld w(
      R"([{"name": "Hud", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "interactable": false}],
    "children": [{"name": "Gas", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "PointerEvents"}]}]},
    {"name": "Listener", "components": [{"type": "InterfaceRecorder"}]}])");
  int heard = 0;
  auto& gas = w.get<PointerEvents>("Gas");
  // Taking the signals' addresses lets one counter listen to all three, so a single stray event of
  // whatever kind makes the test fail.
  for (Signal* s : {&gas.onPointerDown, &gas.onPointerUp, &gas.onPointerClick})
    s->addListener([&](const Value&) { heard++; });
  w.click({640, 360});
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(w.get<InterfaceRecorder>("Listener").events,
            (std::vector<std::string>{"press+used#0", "release+used#0"}));
}

TEST(UiPointer, SeveralEventsInOneFrameAreHandledInOrder) {
  UiWorld w(kButtons);
  ClickCounter counter;
  counter.watch(w, {"Front"});
  // Calls the service directly, because the fixture's press and release would run a frame after
  // each call. Here six events arrive before one frame, and folding them into a final state would
  // lose clicks.
  for (int i = 0; i < 3; ++i) {
    w.ui.pointerDown({640, 360});
    w.ui.pointerUp({640, 360});
  }
  w.world.frames(1);
  EXPECT_EQ(counter.clicks["Front"], 3);
  // Three presses and three releases, so the event stream keeps them apart just as the button
  // does.
  EXPECT_EQ(w.get<InterfaceRecorder>("Listener").events.size(), 6u);
}

TEST(UiEventStream, ReachesComponentsAfterTheWidgetsWithUsedSet) {
  UiWorld w(kButtons);
  auto& events = w.get<InterfaceRecorder>("Listener").events;
  // The click listener writes into the recorder's own list, so the order of widget callbacks and
  // component events shows in one sequence: "click" must come before "release+used#0".
  w.get<Button>("Front").onClick.addListener([&](const Value&) { events.push_back("click"); });
  w.press({640, 360});
  w.move({650, 360});
  w.release({650, 360});
  w.move({10, 10});  // hovering without a press is not a drag
  w.press({100, 100}, 3);
  w.move({150, 100}, 3);
  w.move({640, 360}, 3);  // a drag that began on the world stays the world's
  w.release({640, 360}, 3);
  w.click({790, 360});  // an unavailable button still takes the press
  // Whether a drag or release is used follows from where its press began. Pointer 3 pressed on
  // empty screen, so its events stay unused even over Front, while pointer 0 pressed on Front and
  // its drag is used.
  EXPECT_EQ(events, (std::vector<std::string>{"press+used#0", "drag+used#0", "click",
                                              "release+used#0", "press#3", "drag#3", "drag#3",
                                              "release#3", "press+used#0", "release+used#0"}));
  EXPECT_FALSE(w.ui.pointerOverInterface({100, 100}));
  EXPECT_TRUE(w.ui.pointerOverInterface({640, 360}));
}

// Tests the two ways of silencing a component one at a time. The component is enabled again before
// its object is made inactive, so the second click depends on the object's state alone. The clicks
// hit empty screen, where a listening recorder would have written "press#0" and "release#0".
TEST(UiEventStream, SkipsInactiveAndDisabledComponents) {
  UiWorld w(kButtons);
  auto& recorder = w.get<InterfaceRecorder>("Listener");
  recorder.setEnabled(false);
  w.click({100, 100});
  recorder.setEnabled(true);
  w.world.find("Listener")->setActive(false);
  w.click({100, 100});
  EXPECT_TRUE(recorder.events.empty());
}

// A component that marks events used lets later components see it, as immediate-mode code does.
class EventEater : public Component {
 public:
  EventEater() { subscribeToInterfaceEvents(); }
  void onInterfaceEvent(InterfaceEvent& e) override { e.used = true; }
};

}  // namespace

// The scene JSON refers to the component by this name. The unnamed namespace is closed before this
// line and opened again after it, so the registration stands at file scope.
KB_COMPONENT(EventEater) {}

namespace {

// This scene has no canvas, so no widget can take the event, and "+used" can only come from
// EventEater. It stands before Listener in the scene, and Listener sees the mark because both
// handlers receive the same event by reference.
TEST(UiEventStream, AComponentMayMarkTheEventUsedForThoseAfterIt) {
  UiWorld w(R"([{"name": "Eater", "components": [{"type": "EventEater"}]},
                {"name": "Listener", "components": [{"type": "InterfaceRecorder"}]}])");
  w.click({100, 100});
  EXPECT_EQ(w.get<InterfaceRecorder>("Listener").events,
            (std::vector<std::string>{"press+used#0", "release+used#0"}));
}

}  // namespace
