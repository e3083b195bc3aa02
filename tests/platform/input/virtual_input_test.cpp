// The virtual-input layer: buttons with per-frame edges, axes holding the last value set.
#include "platform/input/virtual_input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "support/world.h"

using namespace kb;

namespace {

// The held state changes as soon as a setter is called, but the edges change only in beginFrame. A
// press therefore reads as held before its down edge appears, and a release reads as not held
// before its up edge does.
TEST(VirtualButtons, PressedAndReleasedForTheOneFrameAfter) {
  VirtualInput vi;
  vi.SetButtonDown("Fire");
  EXPECT_TRUE(vi.GetButton("Fire"));       // held at once
  EXPECT_FALSE(vi.GetButtonDown("Fire"));  // the edge belongs to the next frame
  vi.beginFrame();
  EXPECT_TRUE(vi.GetButtonDown("Fire"));
  EXPECT_FALSE(vi.GetButtonUp("Fire"));
  vi.beginFrame();
  EXPECT_FALSE(vi.GetButtonDown("Fire"));
  EXPECT_TRUE(vi.GetButton("Fire"));
  vi.SetButtonUp("Fire");
  EXPECT_FALSE(vi.GetButton("Fire"));
  vi.beginFrame();
  EXPECT_TRUE(vi.GetButtonUp("Fire"));
  vi.beginFrame();
  EXPECT_FALSE(vi.GetButtonUp("Fire"));
}

// The press is remembered separately from the held state, so the release that follows does not
// wipe it out before the frame starts.
TEST(VirtualButtons, ATapWithinOneFrameShowsBothEdges) {
  VirtualInput vi;
  vi.SetButtonDown("Horn");
  vi.SetButtonUp("Horn");
  vi.beginFrame();
  EXPECT_TRUE(vi.GetButtonDown("Horn"));
  EXPECT_TRUE(vi.GetButtonUp("Horn"));
  EXPECT_FALSE(vi.GetButton("Horn"));
}

TEST(VirtualButtons, NamesAreCreatedOnFirstUse) {
  VirtualInput vi;
  // Reading a name that nobody has set gives false or 0 and does not fail, so readers and widgets
  // can come up in either order.
  EXPECT_FALSE(vi.GetButton("Nobody"));
  EXPECT_FLOAT_EQ(vi.GetAxis("Nobody"), 0.0f);
  vi.SetButtonUp("Unread");  // releasing a name never pressed is fine
  vi.SetButtonDown("Unread");
  EXPECT_TRUE(vi.hasButton("Unread"));
  EXPECT_TRUE(vi.GetButton("Unread"));
  vi.SetAxis("Brake", 0.75f);
  EXPECT_TRUE(vi.hasAxis("Brake"));
  EXPECT_FLOAT_EQ(vi.GetAxis("Brake"), 0.75f);
}

TEST(VirtualButtons, ResetReleasesAndCentres) {
  VirtualInput vi;
  vi.SetButtonDown("Jump");
  vi.SetAxis("Horizontal", 1.0f);
  vi.reset();
  // The press was still waiting for its frame when reset was called. Stepping the frame afterwards
  // shows that the button does not come back as held.
  vi.beginFrame();
  EXPECT_FALSE(vi.GetButton("Jump"));
  EXPECT_FLOAT_EQ(vi.GetAxis("Horizontal"), 0.0f);
}

TEST(VirtualInEngine, EngineServicesAdvanceEachFrameAndInputReadsTheVirtualLayer) {
  test::World w;
  auto& vi = w.engine().service<VirtualInput>();
  auto& in = w.engine().service<Input>();
  vi.SetAxis("Horizontal", -1.0f);
  vi.SetButtonDown("Jump");
  // The engine steps both services itself, so no beginFrame is called here. One frame is enough
  // for a virtual press to reach Input as a down edge.
  w.frames(1);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(in.getButtonDown("Jump"));
  in.injectKey(KeyCode::C, true);
  w.frames(1);
  EXPECT_FALSE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButton("Jump"));
  EXPECT_TRUE(in.getKeyDown(KeyCode::C));
  w.frames(1);
  EXPECT_FALSE(in.getKeyDown(KeyCode::C));
}

TEST(VirtualInEngine, ASceneLoadReleasesWhatTheOldScenesWidgetsHeld) {
  test::World w;
  w.addScene("A", R"({"objects": []})");
  // A first scene has to be in place, so that the second load has something to replace.
  ASSERT_TRUE(w.loadScene("A"));
  auto& vi = w.engine().service<VirtualInput>();
  vi.SetButtonDown("Jump");
  vi.SetAxis("Horizontal", 1.0f);
  w.frames(1);
  ASSERT_TRUE(w.loadScene("A"));
  // No frame runs between the load and these checks: the release is part of loading, so the new
  // scene never sees the old values.
  EXPECT_FALSE(vi.GetButton("Jump"));
  EXPECT_FLOAT_EQ(vi.GetAxis("Horizontal"), 0.0f);
}

TEST(VirtualInEngine, SmoothingUsesRealFrameTimeSoItWorksWhilePaused) {
  test::World w;
  auto& in = w.engine().service<Input>();
  // With scaled time each step would be 0 and the axis would never move. Real time gives 2 frames
  // * 0.1 s * 3 per second = 0.6.
  w.engine().time().timeScale = 0.0f;
  in.injectKey(KeyCode::D, true);
  w.frameSeconds = 0.1f;
  w.frames(2);
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.6f, 1e-5);
}

}  // namespace
