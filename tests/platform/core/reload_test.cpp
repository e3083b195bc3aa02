// A scene loaded again at the end of a frame: the old scene's components already read as gone
// while the new ones are created, so per-scene singletons move to the new copy.
#include <gtest/gtest.h>

#include "platform/core/type_builder.h"
#include "support/world.h"

namespace kb::test {
namespace {

class SceneSingleton : public Component {
 public:
  static Ref<SceneSingleton> instance;
  void onCreate() override {
    if (!instance) instance = Ref<SceneSingleton>(this);
  }
  void update() override {}
};
Ref<SceneSingleton> SceneSingleton::instance;

}  // namespace

KB_COMPONENT(SceneSingleton) {}

namespace {

TEST(SceneReload, OldSceneIsGoneWhenTheNewOneIsCreated) {
  World w;
  w.addScene("S", R"({"objects": [{"name": "One", "components": [{"type": "SceneSingleton"}]}]})");
  ASSERT_TRUE(w.loadScene("S"));
  w.frames(1);
  Ref<SceneSingleton> first = SceneSingleton::instance;
  ASSERT_TRUE(first);
  w.engine().loadScene("S");
  w.frames(1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(SceneSingleton::instance);
  EXPECT_EQ(SceneSingleton::instance.get(), w.component<SceneSingleton>("One"));
}

}  // namespace
}  // namespace kb::test
