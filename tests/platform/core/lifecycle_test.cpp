// The order of lifecycle moments across a scene load, activation, a clone and destruction.
#include <gtest/gtest.h>

#include "support/probe.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;
using Calls = std::vector<std::string>;

namespace {

// Each test drives the same small scene, or objects made in code, and compares the calls its Probe
// components log with an exact expected list. The log is shared through calls(), so a test empties
// it before the act it measures and reads it before the next one. Changes such as setActive and
// instantiate show in the log at once, while destroy and the engine's own loadScene show only
// after a frame has run.
const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}],
   "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
  {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
  {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}
]})";

class Lifecycle : public ::testing::Test {
 protected:
  // The log is emptied before the load and not after it, so that the first test can read exactly
  // what loading produced.
  void SetUp() override {
    calls().clear();
    world.addScene("Two", kTwoProbes);
    world.addScene("Empty", R"({"objects": []})");
    ASSERT_TRUE(world.loadScene("Two"));
  }
  World world;
};

TEST_F(Lifecycle, SceneLoadCreatesEverythingBeforeAnyFirstFrame) {
  EXPECT_EQ(calls(), (Calls{"a.create", "a.enable", "a1.create", "a1.enable", "b.create", "b.enable"}));
  calls().clear();
  world.engine().step(0.02f);  // exactly one physics step
  // A phase runs over all three active probes before the next phase begins, parent before child.
  // The probe on "Off" adds nothing, not even a create.
  EXPECT_EQ(calls(), (Calls{"a.start", "a1.start", "b.start", "a.fixed", "a1.fixed", "b.fixed", "a.update",
                            "a1.update", "b.update", "a.late", "a1.late", "b.late"}));
}

TEST_F(Lifecycle, DeactivationAndReactivationCallDisableAndEnableOnly) {
  world.frames(1);
  calls().clear();
  GameObject* a = world.find("A");
  a->setActive(false);
  EXPECT_EQ(calls(), (Calls{"a.disable", "a1.disable"}));
  calls().clear();
  world.frames(1);
  // a1 stops too, although only its parent was switched off.
  EXPECT_TRUE(callsOf("update") == (Calls{"b.update"}));
  calls().clear();
  a->setActive(true);
  EXPECT_EQ(calls(), (Calls{"a.enable", "a1.enable"}));
  world.frames(1);
  EXPECT_TRUE(callsOf("start").empty());  // first frame happens once in a life
}

TEST_F(Lifecycle, AnInactiveObjectIsCreatedWhenFirstActivated) {
  world.frames(1);
  calls().clear();
  world.findAny("Off")->setActive(true);
  EXPECT_EQ(calls(), (Calls{"off.create", "off.enable"}));
  world.frames(1);
  EXPECT_EQ(callsOf("start"), (Calls{"off.start"}));
}

TEST_F(Lifecycle, DisablingAComponentKeepsItsObjectRunning) {
  world.frames(1);
  auto* probe = world.component<Probe>("B");
  calls().clear();
  probe->setEnabled(false);
  world.frames(1);
  // The disable is logged at the call, ahead of whatever the frame adds, so it has to be the first
  // entry.
  EXPECT_EQ(calls().front(), "b.disable");
  EXPECT_EQ(callsOf("update"), (Calls{"a.update", "a1.update"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  world.frames(1);
  Ref<GameObject> a(world.find("A"));
  Ref<GameObject> child(world.find("A1"));
  calls().clear();
  world.engine().destroy(*a);
  EXPECT_TRUE(a.exists());
  EXPECT_TRUE(calls().empty());
  world.frames(1);
  EXPECT_FALSE(a.exists());
  EXPECT_FALSE(child.exists());
  // The doomed objects still take part in this frame, so only the last four entries are compared.
  // Both disables must come before either destroy.
  const Calls tail(calls().end() - 4, calls().end());
  EXPECT_EQ(tail, (Calls{"a.disable", "a1.disable", "a.destroy", "a1.destroy"}));
  EXPECT_EQ(world.find("A"), nullptr);
}

TEST_F(Lifecycle, ACloneStartsItsOwnLife) {
  world.frames(1);
  calls().clear();
  GameObject& copy = *world.engine().instantiate(*world.find("B"));
  copy.getComponent<Probe>()->label = "copy";
  EXPECT_EQ(calls(), (Calls{"b.create", "b.enable"}));  // created before the label was changed
  calls().clear();
  world.frames(1);
  // The original had its start in the first frame, so the copy's is the only one here, logged
  // under its new label.
  EXPECT_EQ(callsOf("start"), (Calls{"copy.start"}));
}

TEST_F(Lifecycle, LoadingASceneEndsTheOldOneAtTheEndOfTheFrame) {
  world.frames(1);
  calls().clear();
  world.engine().loadScene("Empty");
  // Asking for the scene runs nothing yet; the old objects live until the frame below ends.
  EXPECT_TRUE(calls().empty());
  world.frames(1);
  EXPECT_EQ(world.engine().activeSceneName(), "Empty");
  EXPECT_EQ(callsOf("destroy"), (Calls{"a.destroy", "a1.destroy", "b.destroy"}));  // never-created "off" too is gone
  EXPECT_EQ(world.findAny("Off"), nullptr);
}

TEST(ComponentsAddedInCode, AreCreatedAtOnceAndStartNextFrame) {
  calls().clear();
  World world;
  GameObject& o = world.engine().createObject("Made");
  auto& p = o.addComponent<Probe>();
  EXPECT_EQ(calls(), (Calls{"probe.create", "probe.enable"}));
  EXPECT_FALSE(callsOf("start").size());
  world.frames(1);
  EXPECT_EQ(callsOf("start").size(), 1u);
  EXPECT_EQ(p.gameObject().name, "Made");
}

}  // namespace
