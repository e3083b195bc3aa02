// The sound controller: volumes between sliders, saved settings and the mixer; one controller
// across scene loads; the sound cues switching music and jingles.
#include "frontend/sounds_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/settings/memory_settings.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "progress/progress_keys.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

// Each name serves four times in the scene: as the SoundsManager field, the object name, its id
// and its clip. The cue test also loops over this list, so a source added here is checked against
// every cue.
const char* const kSources[] = {
    "MainMenuSounds", "MainMenuMusic", "GamePlayMusic",    "LevelSelectionMusic", "StoreMusic",
    "ButtonSound",    "Pause_DS",      "LevelComplete_DS", "LevelFail_DS",        "PickupSound"};

// The controller's own tree: panel, two sliders bound to its set operations, and its sources.
std::string soundsObject(const std::string& prefix, float lo = -80, float hi = 0) {
  // The limits are spliced in as JSON numbers and shared by both sliders. The default of -80 to 0
  // matches the range the default mixer keeps.
  const std::string range =
      R"("minValue": )" + std::to_string(lo) + R"(, "maxValue": )" + std::to_string(hi);
  std::string refs, children;
  for (const char* s : kSources) {
    // Only the value takes the prefix: with "Second" the field stays "StoreMusic" but points at
    // the id "SecondStoreMusic". Two copies of the tree can then live side by side without sharing
    // names or ids.
    refs += R"(, ")" + std::string(s) + R"(": ")" + prefix + s + R"(")";
    // The leading comma is needed because these children follow the panel and the two sliders in
    // the same JSON array.
    children += R"(, {"name": ")" + prefix + s + R"(", "id": ")" + prefix + s +
                R"(", "components": [{"type": "AudioSource", "clip": ")" + s + R"("}]})";
  }
  // The sliders call back into the controller by its id, prefix + "sm", while the controller
  // refers to the sliders by theirs. Moving a slider in a test therefore runs the same bound
  // operations as the scene would.
  return R"({"name": ")" + prefix + R"(Sounds", "components": [{"type": "SoundsManager", "id": ")" +
         prefix + R"(sm", "Settings": ")" + prefix + R"(panel", "SoundsSlider": ")" + prefix +
         R"(fx", "MusicSlider": ")" + prefix + R"(music", "Audio_Mixer": "Main")" + refs + R"(}],
    "children": [
      {"name": ")" +
         prefix + R"(Panel", "id": ")" + prefix + R"(panel", "active": false},
      {"name": ")" +
         prefix + R"(SoundsSlider", "id": ")" + prefix +
         R"(fx", "components": [{"type": "Slider", )" + range +
         R"(, "onValueChanged": [{"target": ")" + prefix +
         R"(sm", "operation": "SetSoundsLevel"}]}]},
      {"name": ")" +
         prefix + R"(MusicSlider", "id": ")" + prefix +
         R"(music", "components": [{"type": "Slider", )" + range +
         R"(, "onValueChanged": [{"target": ")" + prefix +
         R"(sm", "operation": "SetMusicLevel"}]}]})" + children + "]}";
}

// Takes a comma-separated list of objects, so a caller can append more by adding text that starts
// with a comma.
std::string scene(const std::string& objects) {
  return R"({"objects": [)" + objects + "]}";
}

class SoundsTest : public ::testing::Test {
 protected:
  // Boot holds the first controller, MainMenu holds none, and GamePlay brings a second one under
  // the "Second" prefix. The scene-change tests depend on that difference.
  void SetUp() override {
    w.addScene("Boot", scene(soundsObject("")));
    w.addScene("MainMenu", scene(R"({"name": "Menu"})"));
    w.addScene("GamePlay", scene(soundsObject("Second") + R"(, {"name": "Level"})"));
  }
  void boot() {
    ASSERT_TRUE(w.loadScene("Boot"));
    w.frames(1);
  }
  float mixer(const char* parameter) {
    // 1234 lies outside every range used here, so a read that leaves the variable untouched cannot
    // pass for a real volume.
    float v = 1234.0f;
    EXPECT_TRUE(w.engine().service<AudioSystem>().getMixerFloat(parameter, v)) << parameter;
    return v;
  }
  Slider& slider(const char* name) { return *w.component<Slider>(name); }
  SoundsManager& sounds() { return *w.component<SoundsManager>("Sounds"); }
  Settings& store() { return settingsOf(w.engine()); }

  World w;
};

TEST_F(SoundsTest, StartPutsStoredVolumesOnTheSlidersLimitedToTheirRangeAndOnTheMixer) {
  // `expected` is the slider's value after start. With nothing stored the volume begins at 0 and
  // is then limited: a range of -60 to -20 gives -20, and 5 to 10 gives 5.
  struct Case {
    const char* what;
    bool stored;
    float value, lo, hi, expected;
  };
  const Case cases[] = {
      {"fresh install", false, 0, -80, 0, 0},
      {"stored inside the range", true, -25.5f, -80, 0, -25.5f},
      {"stored below the range", true, -95, -80, 0, -80},
      {"stored above the range", true, 6, -80, 0, 0},
      {"fresh install, range below 0", false, 0, -60, -20, -20},
      {"fresh install, range above 0", false, 0, 5, 10, 5},
  };
  for (const Case& c : cases) {
    // Every case needs its own world, because the stored values must be in place before the
    // controller starts and must not leak into the next case.
    World run;
    if (c.stored) {
      settingsOf(run.engine()).setFloat(keys::GSound, c.value);
      settingsOf(run.engine()).setFloat(keys::GMusic, c.value);
    }
    run.addScene("Boot", scene(soundsObject("", c.lo, c.hi)));
    ASSERT_TRUE(run.loadScene("Boot"));
    run.frames(1);
    auto& audio = run.engine().service<AudioSystem>();
    float fx = 1234, music = 1234;
    ASSERT_TRUE(audio.getMixerFloat("BG_Sound", fx)) << c.what;
    ASSERT_TRUE(audio.getMixerFloat("Music", music)) << c.what;
    EXPECT_FLOAT_EQ(run.component<Slider>("SoundsSlider")->value(), c.expected) << c.what;
    EXPECT_FLOAT_EQ(run.component<Slider>("MusicSlider")->value(), c.expected) << c.what;
    // The default mixer keeps -80..0 dB, like the real one.
    EXPECT_FLOAT_EQ(fx, std::min(c.expected, 0.0f)) << c.what;
    // The min matters only for the 5 to 10 range, where the slider shows 5 but the mixer holds 0.
    EXPECT_FLOAT_EQ(music, std::min(c.expected, 0.0f)) << c.what;
  }
}

TEST_F(SoundsTest, EverySliderChangeReachesTheMixerAndTheStore) {
  boot();
  for (float v : {-10.0f, -42.5f, -80.0f, 0.0f}) {
    slider("MusicSlider").setValue(v);
    EXPECT_FLOAT_EQ(mixer("Music"), v);
    EXPECT_FLOAT_EQ(store().getFloat(keys::GMusic), v);
    // Half the music value keeps the two sliders apart: the first pass sets -10 and -5, so reading
    // the wrong parameter or key would show.
    slider("SoundsSlider").setValue(v / 2);
    EXPECT_FLOAT_EQ(mixer("BG_Sound"), v / 2);
    EXPECT_FLOAT_EQ(store().getFloat(keys::GSound), v / 2);
  }
  EXPECT_FLOAT_EQ(mixer("Music"), 0.0f) << "each slider drives only its own parameter";
}

TEST_F(SoundsTest, VolumesSetInOneRunStartTheNext) {
  // Shared ownership keeps the store alive after the first world is destroyed at the end of the
  // inner block; it is the one thing the two runs have in common.
  auto saved = std::make_shared<MemorySettings>();
  {
    World first;
    first.engine().service<SettingsService>().store = saved;
    first.addScene("Boot", scene(soundsObject("")));
    ASSERT_TRUE(first.loadScene("Boot"));
    first.frames(1);
    first.component<Slider>("MusicSlider")->setValue(-30.0f);
    first.component<Slider>("SoundsSlider")->setValue(-12.0f);
  }
  // The store has to be swapped before boot(), since the volumes are read from it when the
  // controller starts.
  w.engine().service<SettingsService>().store = saved;
  boot();
  EXPECT_FLOAT_EQ(slider("MusicSlider").value(), -30.0f);
  EXPECT_FLOAT_EQ(slider("SoundsSlider").value(), -12.0f);
  EXPECT_FLOAT_EQ(mixer("Music"), -30.0f);
  EXPECT_FLOAT_EQ(mixer("BG_Sound"), -12.0f);
}

TEST_F(SoundsTest, OneControllerServesEveryScene) {
  boot();
  // The address is kept so that the checks after the load can prove it is the same controller, not
  // an equal new one.
  SoundsManager* first = &sounds();
  slider("MusicSlider").setValue(-20.0f);
  w.engine().loadScene("GamePlay");
  w.frames(2);
  EXPECT_EQ(SoundsManager::instance(w.engine()).get(), first);
  EXPECT_EQ(w.findAny("SecondSounds"), nullptr) << "the later copy removes itself";
  EXPECT_NE(w.find("Level"), nullptr);
  EXPECT_EQ(w.component<SoundsManager>("Sounds"), first);
  // The slider belongs to the controller's own tree, so it must survive the load too and still
  // reach both the mixer and the store.
  slider("MusicSlider").setValue(-50.0f);
  EXPECT_FLOAT_EQ(mixer("Music"), -50.0f);
  EXPECT_FLOAT_EQ(store().getFloat(keys::GMusic), -50.0f);
}

TEST_F(SoundsTest, EveryLaterSceneLoadIsLoggedWithItsName) {
  boot();
  w.engine().loadScene("MainMenu");
  w.frames(1);
  w.engine().loadScene("GamePlay");
  w.frames(1);
  w.engine().loadScene("MainMenu");
  w.frames(1);
  // MainMenu was loaded twice and GamePlay once. Boot counts 0 because the scene a controller
  // starts in is not logged, only those loaded later.
  EXPECT_EQ(w.log().count("Start Function   MainMenu"), 2);
  EXPECT_EQ(w.log().count("Start Function   GamePlay"), 1)
      << "the removed copy adds no line of its own";
  EXPECT_EQ(w.log().count("Start Function   Boot"), 0);

  // With the first controller gone, the next GamePlay load brings a copy that starts in that scene
  // and, as with Boot, does not log it. The count stays at 1; a listener left behind by the
  // destroyed one would make it 2.
  w.engine().destroy(*w.findAny("Sounds"));
  w.frames(1);
  w.engine().loadScene("GamePlay");
  w.frames(1);
  EXPECT_EQ(w.log().count("Start Function   GamePlay"), 1)
      << "a destroyed controller hears nothing";
}

TEST_F(SoundsTest, SettingsPanelOpensAndCloses) {
  boot();
  GameObject* panel = w.findAny("Panel");
  EXPECT_FALSE(panel->activeSelf());
  sounds().SettingsPanel();
  EXPECT_TRUE(panel->activeSelf());
  sounds().SettingsPanelOk();
  EXPECT_FALSE(panel->activeSelf());
}

// Follows every voice the game starts, so a test can tell playing, paused, stopped and restarted.
class VoiceLog : public AudioBackend {
 public:
  int play(const PlayedSound& s) override {
    // Handles count up from 1 and are not reused, so a source that is played again gets a new
    // handle while its older voice keeps its own state.
    voices_[++last_] = {s.sourceName, "playing"};
    latest_[s.sourceName] = last_;
    return last_;
  }
  void stop(int handle) override { voices_[handle].state = "stopped"; }
  void pause(int handle, bool paused) override {
    voices_[handle].state = paused ? "paused" : "playing";
  }
  // Returns 0 for a source that has never played, which no real handle equals.
  int latest(const std::string& source) const {
    auto it = latest_.find(source);
    return it == latest_.end() ? 0 : it->second;
  }
  // Throws for a handle that was not handed out, including the 0 that latest() gives for a silent
  // source.
  std::string state(int handle) const { return voices_.at(handle).state; }

 private:
  struct Voice {
    std::string source, state;
  };
  std::map<int, Voice> voices_;
  std::map<std::string, int> latest_;
  int last_ = 0;
};

TEST_F(SoundsTest, EachCueStartsStopsAndPausesItsSources) {
  using L = SoundsLocation;
  // Cues are plain ints so that the table can also hold 10 and -1, which must leave every source
  // as it was.
  struct Case {
    int cue;
    std::map<std::string, std::string> changed;  // sources not named keep playing untouched
  };
  const std::string st = "started", sp = "stopped", pa = "paused";
  const Case cases[] = {
      {int(L::MainMenu),
       {{"MainMenuMusic", st},
        {"MainMenuSounds", st},
        {"LevelSelectionMusic", sp},
        {"GamePlayMusic", sp},
        {"StoreMusic", sp}}},
      {int(L::GamePlayMusic),
       {{"GamePlayMusic", st},
        {"LevelSelectionMusic", sp},
        {"MainMenuMusic", sp},
        {"MainMenuSounds", sp},
        {"StoreMusic", sp}}},
      {int(L::LevelSelection),
       {{"LevelSelectionMusic", st},
        {"MainMenuMusic", sp},
        {"MainMenuSounds", sp},
        {"GamePlayMusic", sp},
        {"StoreMusic", sp}}},
      {int(L::Store),
       {{"StoreMusic", st},
        {"LevelSelectionMusic", sp},
        {"MainMenuMusic", sp},
        {"MainMenuSounds", sp},
        {"GamePlayMusic", sp}}},
      {int(L::Pause), {{"Pause_DS", st}, {"GamePlayMusic", pa}}},
      {int(L::LevelComplete), {{"LevelComplete_DS", st}, {"GamePlayMusic", pa}}},
      {int(L::LevelFail), {{"LevelFail_DS", st}, {"GamePlayMusic", pa}}},
      {int(L::pickup), {{"PickupSound", st}}},  // the music plays on under a pick-up
      {int(L::ButtonSound), {{"ButtonSound", st}}},
      {int(L::Resume), {{"GamePlayMusic", st}, {"Pause_DS", sp}}},
      {10, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    World run;
    auto voices = std::make_shared<VoiceLog>();
    // The backend goes in before the scene loads, so every voice in this run passes through the
    // log.
    run.engine().service<AudioSystem>().setBackend(voices);
    run.addScene("Boot", scene(soundsObject("")));
    ASSERT_TRUE(run.loadScene("Boot"));
    run.frames(1);
    std::map<std::string, int> before;
    for (const char* s : kSources) {
      // Every source is set playing first; otherwise a cue that stops or pauses a source could not
      // be told from one that ignores it.
      run.component<AudioSource>(s)->Play();
      before[s] = voices->latest(s);
    }
    run.component<SoundsManager>("Sounds")->Play_Sound(c.cue);
    for (const char* s : kSources) {
      const int now = voices->latest(s);
      // A changed handle means the source was played again, even if it was already sounding. For
      // the pause cue, Pause_DS gets a new handle, while GamePlayMusic keeps its old one and reads
      // "paused".
      std::string got = now != before[s] ? "started" : voices->state(now);
      if (got == "started") {
        EXPECT_EQ(voices->state(now), "playing") << s;
      }
      auto want = c.changed.count(s) ? c.changed.at(s) : std::string("playing");
      EXPECT_EQ(got, want) << "cue " << c.cue << ", source " << s;
    }
  }
}

// The table above sends Resume to music that is still playing; here the music has really been
// paused first, and the cues run in the order a player causes them.
TEST_F(SoundsTest, PauseThenResumeBringsTheGameplayMusicBack) {
  boot();
  auto* music = w.component<AudioSource>("GamePlayMusic");
  auto* jingle = w.component<AudioSource>("Pause_DS");
  sounds().Play_Sound(SoundsLocation::GamePlayMusic);
  sounds().Play_Sound(SoundsLocation::Pause);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(jingle->isPlaying());
  sounds().Play_Sound(SoundsLocation::Resume);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(jingle->isPlaying());
}

TEST_F(SoundsTest, ABoundCueNamesItsSoundByNumber) {
  // The empty prefix leaves the controller's id as plain "sm", which is the target the button
  // names. The argument 8 reaches Play_Sound as a number and must select ButtonSound.
  w.addScene("Bound",
             scene(soundsObject("") + R"(, {"name": "Btn", "components": [{"type": "Button",
    "onClick": [{"target": "sm", "operation": "Play_Sound", "argument": 8}]}]})"));
  ASSERT_TRUE(w.loadScene("Bound"));
  w.frames(1);
  ASSERT_TRUE(w.component<Button>("Btn")->click());
  EXPECT_EQ(w.engine().service<AudioSystem>().countPlayed("ButtonSound"), 1);
}

}  // namespace
