// The splash screen: the loading message typed letter by letter with its sound, and the main
// menu loaded straight through the engine after the designer-set time.
#include "frontend/splash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelplay/typewriter.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// The sound source sits on the same object as the Splash component, so its plays can be counted by
// that object. The label's own text marks the state before any typing.
std::string splashScene(float sceneTime) {
  return R"({"objects": [
    {"name": "Splash", "components": [
      {"type": "Splash", "textComp": "label", "SceneTime": )" +
         std::to_string(sceneTime) + R"(},
      {"type": "AudioSource", "clip": "type"}]},
    {"name": "Label", "id": "label", "components": [{"type": "Text", "text": "from the scene"}]}
  ]})";
}

// Holds the engine time and the whole label text at that moment, not just the new character.
struct Reveal {
  double time;
  std::string text;
};

class SplashTest : public ::testing::Test {
 protected:
  // No frame runs here, so tests can count frames from the very start of the scene.
  void load(float sceneTime) {
    w.addScene("Splash", splashScene(sceneTime));
    w.addScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    ASSERT_TRUE(w.loadScene("Splash"));
  }
  // Steps frames until the scene changes or `seconds` pass, noting every change of the label.
  std::vector<Reveal> watch(double seconds) {
    std::vector<Reveal> seen;
    std::string last = "from the scene";
    // Adding 0.5 rounds to the nearest frame; at 1/60 s a frame, 2.9 seconds give 174 even if the
    // division lands just below.
    const int frames = static_cast<int>(seconds / w.frameSeconds + 0.5);
    for (int i = 0; i < frames && w.engine().activeSceneName() == "Splash"; ++i) {
      w.frames(1);
      // The label may be gone when this frame changed the scene, hence the null check. At most one
      // change is noted per frame.
      if (Text* t = w.component<Text>("Label"); t && t->text != last) {
        last = t->text;
        seen.push_back({w.engine().time().time, last});
      }
    }
    return seen;
  }
  World w;
};

TEST_F(SplashTest, TypesTheLoadingMessageOneCharacterPerTenthAfterAShortWait) {
  load(3.0f);
  auto& audio = w.engine().service<AudioSystem>();
  const std::string message = Splash::LoadingMessage;
  ASSERT_EQ(message.size(), 24u);

  // 2.9 seconds end before the scene change at 3.0, and the last character is due at 0.2 + 0.1 *
  // 23 = 2.5.
  const auto seen = watch(2.9);
  ASSERT_EQ(seen.size(), message.size());
  const double frame = w.frameSeconds;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].text, message.substr(0, i + 1)) << "step " << i;
    EXPECT_NEAR(seen[i].time, 0.2 + 0.1 * static_cast<double>(i), 1.5 * frame) << "step " << i;
  }
  // The two line breaks are steps of their own.
  EXPECT_EQ(seen[8].text.back(), '\n');
  EXPECT_EQ(seen[20].text.back(), '\n');
  // One sound per character, the two line breaks included.
  EXPECT_EQ(audio.countPlayedBy(w.findAny("Splash")), 24);
  EXPECT_EQ(w.component<Splash>("Splash")->objective_text, message);
}

TEST_F(SplashTest, LoadsTheMainMenuAfterSceneTimeWithTheMessageFullyShown) {
  load(3.0f);
  // The two waits end at 2.95 and 3.05, on either side of the 3.0 seconds set.
  w.seconds(2.95);
  EXPECT_EQ(w.engine().activeSceneName(), "Splash");
  EXPECT_EQ(w.component<Text>("Label")->text, Splash::LoadingMessage);
  w.seconds(0.1);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  EXPECT_NE(w.find("Menu"), nullptr);
  EXPECT_EQ(w.findAny("Splash"), nullptr);
}

TEST_F(SplashTest, ZeroSceneTimeLoadsTheMenuOnTheSecondFrameBeforeAnyLetter) {
  load(0.0f);
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "Splash");
  EXPECT_EQ(w.component<Text>("Label")->text, "from the scene");
  w.frames(1);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  // The first letter is due only after about 0.2 seconds, so the change of scene comes before any
  // sound.
  EXPECT_EQ(w.engine().service<AudioSystem>().played().size(), 0u);
}

TEST_F(SplashTest, RunsAtNormalSpeedWhateverTheTimeScaleWas) {
  // At scale 0 scaled time stands still, so the wait can end only if the scene sets the scale back
  // to 1.
  w.engine().time().timeScale = 0.0f;
  load(1.0f);
  w.seconds(1.1);
  EXPECT_FLOAT_EQ(w.engine().time().timeScale, 1.0f);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
}

TEST(SplashReveal, StepsWholeCharactersOfUtf8Text) {
  EXPECT_EQ(utf8Characters("a\nb"), (std::vector<std::string>{"a", "\n", "b"}));
  // The two-byte and three-byte characters must each come out whole. A hex escape takes in all hex
  // digits after it, and it ends here because t is not one.
  EXPECT_EQ(utf8Characters("\xC3\xA9t\xE2\x82\xAC"),
            (std::vector<std::string>{"\xC3\xA9", "t", "\xE2\x82\xAC"}));
  EXPECT_TRUE(utf8Characters("").empty());
}

}  // namespace

namespace {

// A designer's letter pause is the one used: after the first wait and ten pauses, eleven letters
// show whatever the pause (the default 0.1 s would give fewer for the short one, more for the
// long).
TEST(SplashLetterPause, TheDesignerSetPauseSpacesTheLetters) {
  for (float pause : {0.04f, 0.08f}) {
    World w;
    w.frameSeconds = 0.001f;  // fine frames, so a wait ends close to its time
    w.addScene("Splash", R"({"objects": [
      {"name": "Splash", "components": [{"type": "Splash", "textComp": "label", "SceneTime": 100,
        "letterPause": )" + std::to_string(pause) +
                             R"(}]},
      {"name": "Label", "id": "label", "components": [{"type": "Text"}]}]})");
    ASSERT_TRUE(w.loadScene("Splash"));
    w.seconds(0.2 + 10.5 * pause);
    const std::string shown = w.component<Text>("Label")->text;
    EXPECT_EQ(shown, std::string(Splash::LoadingMessage).substr(0, 11)) << pause;
  }
}

}  // namespace
