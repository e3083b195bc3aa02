// The engine's lists of active components: what they hold after enable, disable, deactivation
// and destruction, what changes made during a pass do to that pass, and that a steady frame of
// a scene with moving, drawn, lit and colliding things allocates nothing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "support/alloc_counter.h"
#include "support/probe.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;
using Calls = std::vector<std::string>;

namespace {

// Runs an action from its per-frame hook, once.
class Trigger : public Component {
 public:
  std::function<void()> action;
  void update() override {
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

// Turns a little every frame, allocating nothing.
class Spin : public Component {
 public:
  void update() override { transform().rotate(glm::vec3(0, 1, 0), 90.0f * time().deltaTime); }
};

// Three objects: one that runs a test's action from its update, then probes a and b.
struct Three {
  Three() {
    calls().clear();
    world.addScene("Three", R"({"objects": [
      {"name": "First"},
      {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "B", "components": [{"type": "Probe", "label": "b"}]}
    ]})");
    EXPECT_TRUE(world.loadScene("Three"));
    trigger = &world.find("First")->addComponent<Trigger>();
    // Lists run in the order things became active: put the trigger first.
    for (const char* name : {"A", "B"}) {
      probe(name).setEnabled(false);
      probe(name).setEnabled(true);
    }
    world.frames(1);
    calls().clear();
  }
  Probe& probe(const char* name) { return *world.findAny(name)->getComponent<Probe>(); }
  // The frame's calls but the per-step and after-update ones.
  Calls frame() {
    calls().clear();
    world.frames(1);
    Calls got;
    for (auto& s : calls())
      if (s.find(".late") == std::string::npos && s.find(".fixed") == std::string::npos)
        got.push_back(s);
    return got;
  }
  World world;
  Trigger* trigger = nullptr;
};

class ActiveLists : public ::testing::Test, public Three {};

TEST_F(ActiveLists, HoldWhatIsActiveAndEnabled) {
  Engine& e = world.engine();
  EXPECT_EQ(e.findComponents<Probe>().size(), 2u);
  probe("A").setEnabled(false);
  EXPECT_EQ(e.findComponents<Probe>(), std::vector<Probe*>{&probe("B")});
  world.find("B")->setActive(false);
  EXPECT_TRUE(e.findComponents<Probe>().empty());
  world.findAny("B")->setActive(true);
  probe("A").setEnabled(true);
  // Back in the order they became active again.
  EXPECT_EQ(e.findComponents<Probe>(), (std::vector<Probe*>{&probe("B"), &probe("A")}));
  // A base type's list holds the derived ones.
  EXPECT_EQ(e.findComponents<Component>().size(), 3u);
  e.destroy(*world.find("A"));
  EXPECT_EQ(e.findComponents<Probe>().size(), 2u);  // destruction waits for the end of the frame
  world.frames(1);
  EXPECT_EQ(e.findComponents<Probe>(), std::vector<Probe*>{&probe("B")});
  // A component freed with its object while listed leaves every list.
  auto loose = std::make_shared<GameObject>("Loose");
  GameObject& added = e.adopt(loose);
  added.addComponent<Probe>();
  EXPECT_EQ(e.findComponents<Probe>().size(), 2u);
  e.destroy(added);
  loose.reset();
  world.frames(1);
  EXPECT_EQ(e.findComponents<Probe>().size(), 1u);
}

TEST(ActiveListPasses, ChangesDuringAPassApplyAfterIt) {
  struct Case {
    const char* name;
    std::function<void(Three&)> act;
    Calls thisFrame;
    Calls nextFrame;
  };
  const std::vector<Case> cases = {
      {"disabling a later component skips it at once",
       [](Three& t) { t.probe("A").setEnabled(false); },
       {"a.disable", "b.update"},
       {"b.update"}},
      {"enabling one waits for the next pass",
       [](Three& t) {
         t.probe("A").setEnabled(false);
         t.probe("A").setEnabled(true);
       },
       {"a.disable", "a.enable", "b.update"},
       {"b.update", "a.update"}},
      {"a component added now starts next frame",
       [](Three& t) { t.world.find("B")->addComponent<Probe>().label = "c"; },
       {"probe.create", "probe.enable", "a.update", "b.update"},
       {"c.start", "a.update", "b.update", "c.update"}},
      {"deactivating an object skips its components at once",
       [](Three& t) { t.world.find("B")->setActive(false); },
       {"b.disable", "a.update"},
       {"a.update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Three t;
    t.trigger->action = [&] { c.act(t); };
    EXPECT_EQ(t.frame(), c.thisFrame);
    EXPECT_EQ(t.frame(), c.nextFrame);
  }
}

std::string gSink;

TEST(SteadyFrame, AllocatesNothing) {
  if (!alloc::counting()) GTEST_SKIP() << "allocations are not counted in a sanitizer build";
  {
    alloc::Scope counterWorks;
    gSink.assign(100, 'x');  // past the small-string buffer
    ASSERT_GE(counterWorks.counted().allocations, 1u);
  }
  World world;
  world.engine().service<RenderSystem>();
  Engine& e = world.engine();
  GameObject& cam = e.createObject("Camera");
  cam.addComponent<Camera>();
  cam.transform().setLocalPosition({0, 5, -10});
  e.createObject("Sun").addComponent<Light>();
  GameObject& ground = e.createObject("Ground");
  ground.addComponent<MeshRenderer>();
  ground.addComponent<BoxCollider>().size = {50, 1, 50};
  for (int i = 0; i < 20; ++i) {
    GameObject& o = e.createObject("Crate with a longer name " + std::to_string(i));
    o.transform().setLocalPosition({static_cast<float>(i) * 2.0f, 2, 0});
    o.addComponent<MeshRenderer>().texture = "a texture name longer than sixteen";
    o.addComponent<BoxCollider>();
    o.addComponent<Spin>();
  }
  world.frames(120);
  alloc::Scope scope;
  world.frames(300);
  EXPECT_EQ(scope.counted().allocations, 0u);
  EXPECT_EQ(e.service<RenderSystem>().lastFrame().draws.size(), 21u);
}

// The allocation benchmarks count a frame as steady when nothing happened in it. Every kind
// of happening must register, and frames where nothing happens must not.
Routine waitABit() {
  co_await WaitForSeconds{0.5f};
}

TEST(ChangeCount, EveryKindOfHappeningCountsAndSteadyFramesDoNot) {
  World world;
  Engine& e = world.engine();
  e.createObject("Ground").addComponent<BoxCollider>().size = {50, 1, 50};
  Spin& spin = e.createObject("Spinner").addComponent<Spin>();
  GameObject* made = nullptr;
  GameObject* crate = nullptr;
  world.frames(5);
  const struct {
    const char* what;
    std::function<void()> act;
  } happenings[] = {
      {"an object made", [&] { made = &e.createObject("Made"); }},
      {"an object destroyed", [&] { e.destroy(*made); }},
      {"a component disabled", [&] { spin.setEnabled(false); }},
      {"a component enabled", [&] { spin.setEnabled(true); }},
      {"a routine started", [&] { spin.startRoutine(waitABit()); }},
      {"a line logged", [&] { e.log().plain("something worth a line"); }},
      {"a falling crate added",
       [&] {
         crate = &e.createObject("Crate");
         crate->transform().setLocalPosition({0, 2, 0});
         crate->addComponent<BoxCollider>();
         crate->addComponent<Rigidbody>();
       }},
  };
  for (const auto& h : happenings) {
    const std::uint64_t before = e.changeCount();
    h.act();
    world.frames(2);
    EXPECT_GT(e.changeCount(), before) << h.what;
  }
  // The crate lands (a contact begins) and comes to rest; after that nothing happens.
  std::uint64_t before = e.changeCount();
  world.frames(180);
  EXPECT_GT(e.changeCount(), before) << "the crate landing";
  before = e.changeCount();
  world.frames(120);
  EXPECT_EQ(e.changeCount(), before) << "a spinner turning and a crate at rest";
}

}  // namespace
