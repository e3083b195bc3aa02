// A scene loaded again at the end of a frame: the old scene's components already read as gone
// while the new ones are created, so per-scene singletons move to the new copy. Each engine keeps
// its own singletons.
#include <gtest/gtest.h>

#include "platform/core/type_builder.h"
#include "support/world.h"

namespace kb::test {
namespace {

class SceneSingleton : public Component {
 public:
  void onCreate() override {
    if (Ref<SceneSingleton>& first = engine().instance<SceneSingleton>(); !first)
      first = Ref<SceneSingleton>(this);
  }
  void update() override {}
};

constexpr const char* kOne =
    R"({"objects": [{"name": "One", "components": [{"type": "SceneSingleton"}]}]})";

}  // namespace

KB_COMPONENT(SceneSingleton) {}

namespace {

TEST(SceneReload, OldSceneIsGoneWhenTheNewOneIsCreated) {
  World w;
  w.addScene("S", kOne);
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  Ref<SceneSingleton> first = w.engine().instance<SceneSingleton>();
  ASSERT_TRUE(first);
  w.engine().loadScene("S");
  w.frames(1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(w.engine().instance<SceneSingleton>());
  EXPECT_EQ(w.engine().instance<SceneSingleton>().get(), w.component<SceneSingleton>("One"));
}

TEST(SceneReload, TwoEnginesEachKeepTheirOwnSingleton) {
  World a, b;
  for (World* w : {&a, &b}) {
    w->addScene("S", kOne);
    ASSERT_TRUE(w->loadScene("S"));
  }
  EXPECT_EQ(a.engine().instance<SceneSingleton>().get(), a.component<SceneSingleton>("One"));
  EXPECT_EQ(b.engine().instance<SceneSingleton>().get(), b.component<SceneSingleton>("One"));
  EXPECT_NE(a.component<SceneSingleton>("One"), b.component<SceneSingleton>("One"));
}

}  // namespace
}  // namespace kb::test
