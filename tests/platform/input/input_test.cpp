// The input service on its own: axes, keys and buttons for one frame at a time, pointer, touches.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_input.h"

using namespace kb;

namespace {

// Smoothed axes move 3 per second, so one of these frames changes them by 0.3 and a full push
// takes four: 0.3, 0.6, 0.9, then 1.0.
constexpr float kDt = 0.1f;  // a long frame, so the smoothing steps are easy to read

TEST(InputAxes, SmoothedAxisRisesAtThreePerSecondAndFallsBack) {
  Input in;
  in.injectKey(KeyCode::D, true);
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.3f, 1e-5);
  in.beginFrame(kDt);
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.6f, 1e-5);
  in.beginFrame(kDt);
  // The third frame gives 0.9. A full fourth step would give 1.2, so this one has to be cut short
  // at the raw value.
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.0f);  // never past the raw value
  in.injectKey(KeyCode::D, false);
  // The raw value drops to 0 in this frame, while the smoothed one comes down at the rate it rose:
  // 1.0 - 0.3 = 0.7.
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.7f, 1e-5);
}

// When the raw value changes sign, the smoothed value is set to 0 before it takes its step.
// Without that, one step down from 0.6 would read 0.3, still pointing the old way.
TEST(InputAxes, ReversingSnapsThroughZero) {
  Input in;
  in.injectKey(KeyCode::W, true);
  in.beginFrame(kDt);
  in.beginFrame(kDt);
  ASSERT_NEAR(in.getAxis("Vertical"), 0.6f, 1e-5);
  in.injectKey(KeyCode::W, false);
  // The release and the opposite press land in the same beginFrame, so raw goes from 1 to -1 with
  // no neutral frame in between. W and DownArrow come from different key sets but drive the same
  // axis.
  in.injectKey(KeyCode::DownArrow, true);
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), -1.0f);
  EXPECT_NEAR(in.getAxis("Vertical"), -0.3f, 1e-5);  // from 0, not from 0.6
}

TEST(InputAxes, RawValueFromEitherKeySet) {
  struct Case {
    // Every row needs at least one key, because the failure messages below read held[0].
    std::vector<KeyCode> held;
    float horizontal, vertical;
  } cases[] = {
      {{KeyCode::A}, -1, 0},
      {{KeyCode::LeftArrow}, -1, 0},
      {{KeyCode::RightArrow, KeyCode::UpArrow}, 1, 1},
      {{KeyCode::A, KeyCode::D}, 0, 0},  // opposite keys cancel
      {{KeyCode::S, KeyCode::Space}, 0, -1},
  };
  for (const auto& c : cases) {
    // A fresh Input per row keeps keys held by one row out of the next.
    Input in;
    for (KeyCode k : c.held) in.injectKey(k, true);
    in.beginFrame(kDt);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), c.horizontal) << keyName(c.held[0]);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), c.vertical) << keyName(c.held[0]);
  }
}

TEST(InputAxes, InjectedAxisHoldsOverTheKeysUntilCleared) {
  Input in;
  in.injectKey(KeyCode::D, true);
  in.injectAxis("Horizontal", -0.5f);
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -0.5f);
  // An injected value skips the smoothing: it reads -0.5 in its first frame, where a key would
  // have moved the axis by only 0.3. It then stays without being injected again.
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f);
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f);
  in.clearAxis("Horizontal");
  in.beginFrame(kDt);
  // D was held all along, so the raw value returns to 1 without a new key event.
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
}

// A name that no axis has reads as 0 and raises nothing, so a misspelt axis name looks just like
// an axis at rest.
TEST(InputAxes, UnknownAxisReadsZero) {
  Input in;
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxis("Throttle"), 0.0f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Throttle"), 0.0f);
}

TEST(InputKeys, DownAndUpLastExactlyOneFrame) {
  Input in;
  in.injectKey(KeyCode::C, true);
  EXPECT_FALSE(in.getKey(KeyCode::C));  // queued until the frame starts
  in.beginFrame(kDt);
  EXPECT_TRUE(in.getKeyDown(KeyCode::C));
  // A key code is a plain number underneath, and 99 is the same key as C. Recordings store keys by
  // that number.
  EXPECT_TRUE(in.getKeyDown(static_cast<KeyCode>(99)));
  EXPECT_TRUE(in.getKey(KeyCode::C));
  in.beginFrame(kDt);
  EXPECT_FALSE(in.getKeyDown(KeyCode::C));
  EXPECT_TRUE(in.getKey(KeyCode::C));
  in.injectKey(KeyCode::C, true);  // a repeat of a held key is not a new press
  in.beginFrame(kDt);
  EXPECT_FALSE(in.getKeyDown(KeyCode::C));
  in.injectKey(KeyCode::C, false);
  in.beginFrame(kDt);
  EXPECT_TRUE(in.getKeyUp(KeyCode::C));
  EXPECT_FALSE(in.getKey(KeyCode::C));
  in.beginFrame(kDt);
  EXPECT_FALSE(in.getKeyUp(KeyCode::C));
}

// Both events are applied by the same beginFrame. The down and up edges are kept apart from the
// held state, so both can be true while getKey is already false.
TEST(InputKeys, ATapBetweenTwoFramesIsStillSeen) {
  Input in;
  in.injectKey(KeyCode::Escape, true);
  in.injectKey(KeyCode::Escape, false);
  in.beginFrame(kDt);
  // This is true although Escape is no longer held, so it follows the press and not the held
  // state.
  EXPECT_TRUE(in.backPressed());
  EXPECT_TRUE(in.getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(in.getKey(KeyCode::Escape));
}

TEST(InputButtons, JumpIsSpaceHeldDownAndUp) {
  Input in;
  in.injectKey(KeyCode::Space, true);
  in.beginFrame(kDt);
  EXPECT_TRUE(in.getButton("Jump"));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  in.beginFrame(kDt);
  EXPECT_TRUE(in.getButton("Jump"));
  EXPECT_FALSE(in.getButtonDown("Jump"));
  in.injectKey(KeyCode::Space, false);
  in.beginFrame(kDt);
  EXPECT_FALSE(in.getButton("Jump"));
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_FALSE(in.getButton("NoSuchButton"));
}

TEST(InputPointer, PositionButtonsAndMouseAxes) {
  Input in;
  in.injectPointer({100, 100});
  // This frame only sets the starting position, so that the next delta is measured from (100,
  // 100).
  in.beginFrame(kDt);
  in.injectPointer({130, 80});
  in.injectPointer({140, 60}, 0, true);
  in.beginFrame(kDt);
  EXPECT_EQ(in.pointerPosition(), glm::vec2(140, 60));
  // The delta covers the whole frame, not just the last event: (140 - 100, 60 - 100) = (40, -40).
  // The stop at (130, 80) leaves no trace.
  EXPECT_EQ(in.pointerDelta(), glm::vec2(40, -40));
  EXPECT_TRUE(in.getMouseButtonDown(0));
  // One pointer event answers three kinds of query: mouse button 0, the key Mouse0 and the named
  // button Fire1.
  EXPECT_TRUE(in.getKey(KeyCode::Mouse0));
  EXPECT_TRUE(in.getButton("Fire1"));
  EXPECT_NEAR(in.getAxis("Mouse X"), 4.0f, 1e-5);
  EXPECT_NEAR(in.getAxis("Mouse Y"), 4.0f, 1e-5);  // moving up the screen is positive
  in.beginFrame(kDt);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);  // no motion this frame
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonDown(0));
}

// Touches are looked up by finger id, not by position in a list: id 3 is found while the count is
// 1.
TEST(InputTouches, PhasesFromBeganToGone) {
  Input in;
  in.injectTouch(3, {10, 20}, TouchPhase::Began);
  in.beginFrame(kDt);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Began);
  in.beginFrame(kDt);
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Stationary);
  in.injectTouch(3, {15, 20}, TouchPhase::Moved);
  in.injectTouch(3, {18, 24}, TouchPhase::Moved);
  in.beginFrame(kDt);
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Moved);
  // Both moves merge into one, measured from where the finger was last frame: (18 - 10, 24 - 20) =
  // (8, 4). Measured from the first move it would be (3, 4).
  EXPECT_EQ(in.touch(3)->deltaPosition, glm::vec2(8, 4));
  in.injectTouch(3, {18, 24}, TouchPhase::Ended);
  in.beginFrame(kDt);
  // An ended touch stays listed for one more frame so that readers can see the Ended phase. The
  // check also guards the dereference below.
  ASSERT_NE(in.touch(3), nullptr);
  EXPECT_EQ(in.touch(3)->phase, TouchPhase::Ended);
  in.beginFrame(kDt);
  EXPECT_EQ(in.touchCount(), 0);
}

// Only Began creates a touch, so the move of finger 1 adds nothing. For finger 2 the later move
// updates the position, but the phase stays Began so that the start is not lost.
TEST(InputTouches, MoveOfAnUnknownFingerIsIgnoredAndABriefTouchReadsAsBegan) {
  Input in;
  in.injectTouch(1, {5, 5}, TouchPhase::Moved);
  in.injectTouch(2, {5, 5}, TouchPhase::Began);
  in.injectTouch(2, {9, 5}, TouchPhase::Moved);
  in.beginFrame(kDt);
  EXPECT_EQ(in.touch(1), nullptr);
  EXPECT_EQ(in.touch(2)->phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(2)->position, glm::vec2(9, 5));
}

TEST(InputVirtual, NamedAxesAndButtonsReadTheVirtualOnesByLargerMagnitude) {
  Input in;
  VirtualInput vi;
  in.setVirtualInput(&vi);
  vi.SetAxis("Horizontal", -1.0f);
  vi.SetAxis("Vertical", 0.5f);
  in.injectKey(KeyCode::W, true);
  in.beginFrame(kDt);
  vi.beginFrame();
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
  // Virtual values are not smoothed, so -1 arrives in full. It wins over the keys' 0 because
  // magnitudes are compared, not signed values.
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 1.0f);  // the key beats a half-pushed stick
  EXPECT_NEAR(in.getAxis("Vertical"), 0.5f, 1e-5);   // while the smoothed key is still at 0.3
  vi.SetButtonDown("Jump");
  // Only the virtual layer is stepped here. Input still reports the press, so it reads the layer
  // at the time of the query and keeps no copy from its own beginFrame.
  vi.beginFrame();
  EXPECT_TRUE(in.getButton("Jump"));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  vi.SetAxis("Steer", 0.25f);  // a virtual-only name reads through too
  EXPECT_FLOAT_EQ(in.getAxis("Steer"), 0.25f);

  // The switch works at once, without a new frame. Horizontal falls to 0 because no key was
  // holding it.
  in.setReadsVirtualInput(false);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
  EXPECT_FALSE(in.getButton("Jump"));
}

TEST(InputFrame, FrameEventsListWhatWasAppliedThisFrame) {
  Input in;
  in.injectKey(KeyCode::A, true);
  in.injectPointer({1, 2}, 0, true);
  in.beginFrame(kDt);
  // Events keep the order they were injected in, and the next line indexes the list, so a wrong
  // size has to stop the test here.
  ASSERT_EQ(in.frameEvents().size(), 2u);
  EXPECT_EQ(in.frameEvents()[1], InputEvent::pointerEvent({1, 2}, 0, true));
  in.beginFrame(kDt);
  EXPECT_TRUE(in.frameEvents().empty());
}

TEST(InputFrame, ReleaseAllLetsGoOfKeysAndButtons) {
  Input in;
  in.injectKey(KeyCode::D, true);
  in.injectPointer({0, 0}, 1, true);
  in.beginFrame(kDt);
  // The releases go through the normal frame step, so code waiting for an up edge still gets one
  // for the key and for the mouse button.
  in.releaseAll();
  in.beginFrame(kDt);
  EXPECT_FALSE(in.anyKey());
  EXPECT_TRUE(in.getKeyUp(KeyCode::D));
  EXPECT_TRUE(in.getMouseButtonUp(1));
}

TEST(KeyNames, NamesAndCodesRoundTrip) {
  EXPECT_EQ(keyCodeFromName("C"), KeyCode::C);
  EXPECT_EQ(keyIndex(keyCodeFromName("escape")), 27);
  EXPECT_EQ(keyCodeFromName("left"), KeyCode::LeftArrow);
  EXPECT_EQ(keyCodeFromName("no such key"), KeyCode::None);
  // The round trip starts from codes, so it holds for whatever spelling keyName picks.
  for (KeyCode k : {KeyCode::Z, KeyCode::Space, KeyCode::UpArrow, KeyCode::Mouse1, KeyCode::Alpha5})
    EXPECT_EQ(keyCodeFromName(keyName(k)), k) << keyName(k);
}

}  // namespace
