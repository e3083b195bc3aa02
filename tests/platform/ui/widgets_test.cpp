// Interface widgets headless: when controls deliver their events, value ranges, and pictures
// with their own size.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "platform/scenefile/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "support/probe.h"
#include "support/world.h"

namespace kb::test {
namespace {

// Three clicks are tried but the Bump count is read once, at the end: 1 proves that the two
// refused clicks not only returned false but also raised no event.
TEST(Widgets, ButtonClicksOnlyWhenInteractableAndInPlay) {
  World w;
  w.addScene("U", R"({"objects": [
    {"name": "Target", "id": "t", "components": [{"type": "Probe", "id": "p"}]},
    {"name": "Btn", "components": [{"type": "Button", "onClick": [{"target": "p", "operation": "Bump"}]}]}]})");
  ASSERT_TRUE(w.loadScene("U"));
  auto* b = w.component<Button>("Btn");
  auto* p = w.component<Probe>("Target");
  EXPECT_TRUE(b->click());
  b->interactable = false;
  EXPECT_FALSE(b->click());
  b->interactable = true;
  b->gameObject().setActive(false);
  EXPECT_FALSE(b->click());
  EXPECT_EQ(p->counter, 1);
}

TEST(Widgets, ToggleAndSliderReportChangesOnly) {
  World w;
  w.addScene("U", R"({"objects": [{"name": "W", "components": [
    {"type": "Toggle"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 12, "wholeNumbers": true}]}]})");
  ASSERT_TRUE(w.loadScene("U"));
  auto* t = w.component<Toggle>("W");
  auto* s = w.component<Slider>("W");
  std::vector<Value> seen;
  t->onValueChanged.addListener([&](const Value& v) { seen.push_back(v); });
  s->onValueChanged.addListener([&](const Value& v) { seen.push_back(v); });
  // The toggle starts switched on, so this call changes nothing and adds no entry; the first entry
  // is the false from the next line.
  t->setIsOn(true);
  t->setIsOn(false);
  EXPECT_EQ(s->value(), 10) << "a designer value out of range is clamped";
  // 3.4 rounds to 3 and is reported, -5 is clamped to 0 and reported, and -1 is clamped to the
  // same 0, so it raises no event. With the toggle's one change that makes three entries.
  s->setValue(3.4f);
  s->setValue(-5);
  s->setValue(-1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(std::get<bool>(seen[0]), false);
  EXPECT_EQ(std::get<float>(seen[1]), 3.0f);
  EXPECT_EQ(std::get<float>(seen[2]), 0.0f);
}

TEST(Widgets, PictureSizeComesFromTheSceneOrTheFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "sprites");
  const unsigned char pixels[3 * 2 * 4] = {};
  ASSERT_TRUE(stbi_write_png((dir.path() / "sprites" / "car.png").string().c_str(), 3, 2, 4, pixels, 12));
  World w;
  // Sprite names are looked up in the sprites folder under this root, so it has to be set before
  // the scene loads.
  w.engine().service<AssetDirectory>().root = dir.path();
  // A takes its size from the 3 by 2 file, B states a size of its own that wins over the file's,
  // and C names a picture that is not there.
  w.addScene("U", R"({"objects": [
    {"name": "A", "components": [{"type": "Image", "sprite": "car", "fillAmount": 3}]},
    {"name": "B", "components": [{"type": "Image", "sprite": {"name": "car", "size": [40, 20], "color": "#FF0000"}}]},
    {"name": "C", "components": [{"type": "Image", "sprite": "missing"}, {"type": "UiRect", "sizeDelta": [5, 5]}]}]})");
  ASSERT_TRUE(w.loadScene("U"));
  auto* a = w.component<Image>("A");
  EXPECT_EQ(a->sprite.size, glm::vec2(3, 2));
  EXPECT_EQ(a->fillAmount(), 1.0f);
  a->SetNativeSize();
  EXPECT_EQ(w.component<UiRect>("A")->sizeDelta, glm::vec2(3, 2));
  EXPECT_EQ(w.component<Image>("B")->sprite.size, glm::vec2(40, 20));
  EXPECT_EQ(w.component<Image>("B")->sprite.color, Color::rgb(1, 0, 0));
  // A missing picture has no size, so taking its native size shrinks the 5 by 5 rectangle to
  // nothing.
  w.component<Image>("C")->SetNativeSize();
  EXPECT_EQ(w.component<UiRect>("C")->sizeDelta, glm::vec2(0, 0));
  a->setFillAmount(-1);
  EXPECT_EQ(a->fillAmount(), 0.0f);
}

// One misspelt key fails the whole load, and the last log entry has to name the component, the
// field and the key.
TEST(Widgets, BadSpriteIsRefusedWithItsField) {
  World w;
  w.addScene("U", R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": {"nme": "x"}}]}]})");
  EXPECT_FALSE(w.loadScene("U"));
  EXPECT_NE(w.log().entries().back().text.find("Image.sprite: unknown key \"nme\""), std::string::npos)
      << w.log().entries().back().text;
}

}  // namespace
}  // namespace kb::test
