// Scenes: clean loads, survivors, tags, checked references, clones and bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/probe.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Small worlds are built from JSON scenes or in code, changed, and then asked what they hold: who
// survives a load, what a tag finds, where the references and bindings of a clone point, and where
// a child stands in the world. Loads asked of the engine and destructions need a frame before they
// can be checked, whereas tag, activation and transform changes are read back at once. In the
// JSON, ids link objects and components to each other, and a binding names such an id with the
// operation to call on it.
const char* kWithKeeper = R"({"objects": [
  {"name": "Keeper", "components": [{"type": "Keeper"}]},
  {"name": "Local", "tag": "Human", "components": [{"type": "Probe", "label": "local", "counter": 5}]},
  {"name": "Hidden", "tag": "Human", "active": false}
]})";

TEST(Scenes, EveryLoadStartsCleanWhileASurvivorKeepsItsState) {
  calls().clear();
  World world;
  world.addScene("S", kWithKeeper);
  ASSERT_TRUE(world.loadScene("S"));
  Ref<Keeper> first = world.engine().instance<Keeper>();
  ASSERT_TRUE(first);
  // Both values differ from what the scene gives: 7 must outlive the reload, while 99 must give
  // way to the scene's 5.
  first->visits = 7;
  world.component<Probe>("Local")->counter = 99;

  world.engine().loadScene("S");
  world.frames(2);
  // The reload brings the scene's Keeper object again, yet one survivor remains and it is the
  // first.
  EXPECT_EQ(world.engine().instance<Keeper>().get(), first.get());
  EXPECT_EQ(first->visits, 7);
  EXPECT_EQ(world.engine().survivors().size(), 1u);
  EXPECT_EQ(world.engine().findWithTag("Human").size(), 1u);  // inactive objects are not found
  EXPECT_EQ(world.component<Probe>("Local")->counter, 5);     // the scene's object is new
}

// The engine keeps each asked-for tag's active objects as they come and go; after every change
// the list holds exactly what a walk of the tree finds.
TEST(Scenes, TagListsFollowEveryWayAnObjectComesAndGoes) {
  World world;
  Engine& e = world.engine();
  // The reference answer, worked out afresh on each call. It asks activeInHierarchy, so an object
  // under a hidden parent is left out even when its own flag is on. Sorting by address makes the
  // comparison independent of list order.
  auto walk = [&](const std::string& tag) {
    std::vector<GameObject*> out;
    e.forEachObject([&](GameObject& o) {
      if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    std::sort(out.begin(), out.end());
    return out;
  };
  // Sorts its own copy, so nothing the engine keeps is reordered.
  auto listed = [&](const std::string& tag) {
    std::vector<GameObject*> out = e.findWithTag(tag);
    std::sort(out.begin(), out.end());
    return out;
  };
  GameObject& parent = e.createObject("Parent");
  GameObject& a = e.createObject("A", &parent);
  a.setTag("Human");
  GameObject& hidden = e.createObject("Hidden", &parent);
  hidden.setTag("Human");
  hidden.setActive(false);
  // Asked before the steps, so that they change a list already in use and not one built
  // afterwards. Hidden is off, which leaves A alone.
  ASSERT_EQ(listed("Human").size(), 1u) << "the first question walks the tree";
  // Filled by the step that makes a copy and used by the one that destroys it, so those two must
  // stay in this order.
  GameObject* copy = nullptr;
  GameObject& other = e.createObject("Other");
  // The steps build on one another. Human starts as A alone; showing Hidden makes it two, hiding
  // Parent none, showing Parent two again. Moving A under the hidden Other leaves Hidden alone,
  // and moving A to the root brings it back.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"an inactive one shown", [&] { hidden.setActive(true); }},
      {"the parent hidden", [&] { parent.setActive(false); }},
      {"the parent shown", [&] { parent.setActive(true); }},
      {"moved under a hidden parent", [&] { other.setActive(false), a.setParent(&other); }},
      {"moved back to the root", [&] { a.setParent(nullptr); }},
      {"retagged while active", [&] { a.setTag("Car"); }},
      {"retagged back", [&] { a.setTag("Human"); }},
      {"a copy made", [&] { copy = e.instantiate(a); }},
      {"the copy destroyed", [&] { e.destroy(*copy), e.runFrames(1); }},
      {"shown twice", [&] { parent.setActive(true), hidden.setActive(true); }},
      {"a new object tagged", [&] { e.createObject("B").setTag("Human"); }},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(listed("Human"), walk("Human")) << s.what;
    // Car is first asked for while nothing carries it, so a list that begins empty must also gain
    // A at the retagging and lose it again.
    EXPECT_EQ(listed("Car"), walk("Car")) << s.what;
  }
  world.addScene("S", kWithKeeper);
  ASSERT_TRUE(world.loadScene("S"));
  EXPECT_EQ(listed("Human"), walk("Human")) << "a scene load";
  // The Human objects made above must be gone from the answer, and the scene's own Hidden is
  // inactive, so Local is the one left.
  EXPECT_EQ(e.findOneWithTag("Human")->name, "Local");
}

TEST(Scenes, AnUnknownSceneLeavesTheCurrentOneRunning) {
  World world;
  world.addScene("S", kWithKeeper);
  ASSERT_TRUE(world.loadScene("S"));
  world.engine().loadScene("Nowhere");
  // A load takes effect at the end of a frame, so one is run before checking that nothing was
  // replaced.
  world.frames(1);
  EXPECT_EQ(world.engine().activeSceneName(), "S");
  EXPECT_TRUE(world.log().contains("there is no scene \"Nowhere\""));
}

TEST(Scenes, CloneIsDeepAndPointsIntoItself) {
  World world;
  world.addScene("T", R"({"objects": [
    {"name": "Outside", "id": "out"},
    {"name": "Template", "id": "tpl", "active": false, "components": [
       {"type": "Probe", "id": "p", "target": "kid", "partner": "kp", "items": ["kid", "out"]}],
     "children": [{"name": "Kid", "id": "kid", "components": [
       {"type": "Probe", "id": "kp", "label": "kid", "partner": "p",
        "clicked": [{"target": "p", "operation": "Bump"}]}]}]}
  ]})");
  ASSERT_TRUE(world.loadScene("T"));
  GameObject* tpl = world.findAny("Template");
  GameObject& copy = *world.engine().instantiate(*tpl);
  // Bindings skip components of inactive objects, so the copy must be active for the click below
  // to count.
  copy.setActive(true);
  auto* p = copy.getComponent<Probe>();
  GameObject* kid = copy.child(0);
  ASSERT_NE(kid, nullptr);
  EXPECT_NE(kid, tpl->child(0));
  EXPECT_EQ(p->target.get(), kid);
  // The two partner fields form a cycle between parent and child, so no order of copying has both
  // targets ready beforehand. Each must end up at the copy's component, not the template's.
  EXPECT_EQ(p->partner.get(), kid->getComponent<Probe>());
  EXPECT_EQ(kid->getComponent<Probe>()->partner.get(), p);
  EXPECT_EQ(p->items[0].get(), kid);
  EXPECT_EQ(p->items[1].get(), world.findAny("Outside"));  // outside references stay
  // The binding's target has to be redirected as well: the click counts on the copy and leaves the
  // template at 0.
  kid->getComponent<Probe>()->clicked.invoke();
  EXPECT_EQ(p->counter, 1);
  EXPECT_EQ(tpl->getComponent<Probe>()->counter, 0);
}

TEST(Bindings, CallOperationsWithFixedOrEventArguments) {
  World world;
  world.addScene("B", R"({"objects": [
    {"name": "Panel", "id": "panel"},
    {"name": "Btn", "components": [{"type": "Probe", "id": "btn", "clicked": [
       {"target": "t", "operation": "Bump"},
       {"target": "t", "operation": "Add", "argument": 10},
       {"target": "tobj", "operation": "SetLabel", "argument": "named"},
       {"target": "panel", "operation": "SetActive", "argument": false}]}]},
    {"name": "Target", "id": "tobj", "components": [{"type": "Probe", "id": "t"}]}
  ]})");
  ASSERT_TRUE(world.loadScene("B"));
  world.component<Probe>("Btn")->clicked.invoke();
  auto* t = world.component<Probe>("Target");
  // Bump adds 1 and Add its fixed 10. SetLabel is aimed at the object's id, not the component's,
  // and still reaches the Probe on it.
  EXPECT_EQ(t->counter, 11);
  EXPECT_EQ(t->label, "named");
  EXPECT_FALSE(world.findAny("Panel")->activeSelf());
}

TEST(References, ADestroyedObjectNoLongerExists) {
  World world;
  GameObject& o = world.engine().createObject("Gone");
  auto& p = o.addComponent<Probe>();
  Ref<GameObject> ro(&o);
  Ref<Probe> rp(&p);
  world.engine().destroy(o);
  world.frames(1);
  EXPECT_FALSE(ro);
  // The component was not destroyed by itself; its reference ends with the object that held it.
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
}

TEST(Placement, WorldAndLocalThroughParents) {
  World world;
  GameObject& parent = world.engine().createObject("P");
  GameObject& child = world.engine().createObject("C", &parent);
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  child.transform().setLocalPosition({0, 0, 1});  // one unit ahead of the parent
  // The parent's quarter turn about Y takes local +Z to world +X, so the child stands at 10 + 1 =
  // 11.
  EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 0.0f, 1e-5);
  EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-5);
  child.transform().setPosition({10, 0, -2});
  // World -Z is the turned parent's own +X.
  EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().z, 0.0f, 1e-5);
  // Moving the child leaves its rotation alone. It has no turn of its own here, so the 90 degrees
  // are the parent's.
  EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3);
  child.transform().lookAt({10, 0, 5});
  // The target lies straight along world +Z from z = -2, so the child's own turn has to cancel the
  // parent's.
  EXPECT_NEAR(child.transform().forward().z, 1.0f, 1e-5);
  child.transform().rotate({0, 1, 0}, 90.0f, Space::World);
  EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-5);
  EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3);
  GameObject& deep = world.engine().createObject("D", &child);
  // findPath starts below the object it is called on, so "P" is left out, while path() begins at
  // the root.
  EXPECT_EQ(parent.findPath("C/D"), &deep);
  EXPECT_EQ(deep.path(), "P/C/D");
}

// World poses are kept between changes: each change above an object must reach it, whichever
// of its poses were read in between, and leave a new change stamp.
TEST(Placement, AKeptWorldPoseFollowsEveryChangeAbove) {
  World world;
  Engine& e = world.engine();
  GameObject& top = e.createObject("Top");
  GameObject& mid = e.createObject("Mid", &top);
  GameObject& leaf = e.createObject("Leaf", &mid);
  GameObject& other = e.createObject("Other");
  other.transform().setLocalPosition({0, 100, 0});
  leaf.transform().setLocalPosition({0, 0, 1});
  Transform& t = leaf.transform();
  EXPECT_NEAR(t.position().z, 1.0f, 1e-5);
  std::uint64_t stamp = t.changeStamp();
  // Takes the new stamp as it compares, so each call answers for the time since the last one. Call
  // it once after every change, or a later check would report an older change.
  auto moved = [&] {
    const bool changed = t.changeStamp() != stamp;
    stamp = t.changeStamp();
    return changed;
  };

  top.transform().setLocalPosition({5, 0, 0});
  EXPECT_TRUE(moved());
  EXPECT_NEAR(t.position().x, 5.0f, 1e-5);
  // The middle is read first, then the top changes again: the leaf must still follow.
  EXPECT_NEAR(mid.transform().position().x, 5.0f, 1e-5);
  top.transform().setLocalPosition({7, 0, 0});
  EXPECT_TRUE(moved());
  EXPECT_NEAR(t.position().x, 7.0f, 1e-5);
  mid.transform().setLocalScale(glm::vec3(2.0f));
  EXPECT_TRUE(moved());
  // Scaling the middle also stretches the leaf's offset: 1 * 2 = 2.
  EXPECT_NEAR(t.position().z, 2.0f, 1e-5);
  EXPECT_NEAR(t.lossyScale().x, 2.0f, 1e-5);
  top.transform().setEulerAngles({0, 90, 0});
  EXPECT_TRUE(moved());
  EXPECT_NEAR(t.forward().x, 1.0f, 1e-5);
  // The leaf is 2 ahead of the top, which now faces +X, giving 7 + 2 = 9.
  EXPECT_NEAR(t.position().x, 9.0f, 1e-4);

  // Setting what is already there changes nothing.
  top.transform().setLocalPosition({7, 0, 0});
  EXPECT_FALSE(moved());
  // A new parent is a change, whether or not the world pose is kept.
  mid.setParent(&other, false);
  EXPECT_TRUE(moved());
  // With false the middle keeps its local position of zero, so it and the leaf are carried up to
  // Other's height of 100.
  EXPECT_NEAR(t.position().y, 100.0f, 1e-4);
  mid.setParent(nullptr, true);
  EXPECT_TRUE(moved());
  // With true the world pose stays, so the height is still 100 although no parent supplies it now.
  EXPECT_NEAR(t.position().y, 100.0f, 1e-4);
  // Compared exactly, without a tolerance: the kept matrix must be this very product, with the
  // parent's matrix on the left.
  EXPECT_EQ(t.worldMatrix(), mid.transform().worldMatrix() * t.localMatrix());
}

}  // namespace

namespace {

TEST(Bindings, SkipComponentsOfInactiveObjects) {
  World world;
  world.addScene("B", R"({"objects": [
    {"name": "Btn", "components": [{"type": "Probe", "clicked": [
       {"target": "on", "operation": "Bump"}, {"target": "off", "operation": "Bump"},
       {"target": "offObj", "operation": "SetActive", "argument": true}]}]},
    {"name": "On", "components": [{"type": "Probe", "id": "on"}]},
    {"name": "Off", "id": "offObj", "active": false, "components": [{"type": "Probe", "id": "off"}]}
  ]})");
  ASSERT_TRUE(world.loadScene("B"));
  world.component<Probe>("Btn")->clicked.invoke();
  EXPECT_EQ(world.component<Probe>("On")->counter, 1);
  EXPECT_EQ(world.component<Probe>("Off")->counter, 0);
  // The check for inactivity concerns component targets. A binding to the object itself still
  // runs, which is how a click can show something hidden.
  EXPECT_TRUE(world.findAny("Off")->activeSelf());
}

}  // namespace
