// The audio adapter between AudioSystem and a device: the game's mixer parameters and the
// listener volume reach what a source's voice really sounds at, through the headless device.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/device_backend.h"
#include "platform/audio/headless_audio_device.h"
#include "support/world.h"

namespace kb {
namespace {

std::shared_ptr<const SoundBank> smallBank() {
  auto bank = std::make_shared<SoundBank>();
  std::vector<float> second(AudioClip::kDefaultRate, 0.25f);
  bank->add(AudioClip::fromFloat("beep", 1, second));
  bank->add(AudioClip::fromFloat("music_theme", 1, second));
  return bank;
}

class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<HeadlessAudioDevice>();
    headless = device.get();
    backend = &DeviceBackend::install(
        w.engine(), std::make_shared<DeviceBackend>(std::move(device), smallBank()));
    w.addScene("S", R"({"objects": [
      {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "beep", "volume": 0.8, "loop": true, "playOnAwake": true}]},
      {"name": "Tune", "components": [{"type": "AudioSource", "clip": "music_theme", "loop": true, "playOnAwake": true}]},
      {"name": "Routed", "components": [{"type": "AudioSource", "clip": "beep", "outputGroup": "Music", "loop": true, "playOnAwake": true}]}
    ]})");
    ASSERT_TRUE(w.loadScene("S"));
    w.frames(1);
  }
  // What the device's output was last told for the voice of the source on this object.
  float heard(const std::string& object) {
    const auto& events = headless->events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->kind == AudioEventKind::Play && played(object, it->voice))
        return headless->outputGain(it->voice);
    return -1.0f;
  }
  bool played(const std::string& object, VoiceId voice) {
    // Voices are started in the order the AudioSystem recorded the requests.
    const auto& list = w.engine().service<AudioSystem>().played();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].sourceName == object && voice == i + 1) return true;
    return false;
  }

  test::World w;
  HeadlessAudioDevice* headless = nullptr;
  DeviceBackend* backend = nullptr;
};

TEST_F(AudioBackendTest, MixerParametersScaleTheirGroupsOnly) {
  EXPECT_NEAR(heard("Sfx"), 0.8f, 1e-5);
  EXPECT_NEAR(heard("Tune"), 1.0f, 1e-5);
  ASSERT_TRUE(backend->mixer().setFloat("BG_Sound", -20.0f));  // a tenth
  EXPECT_NEAR(heard("Sfx"), 0.08f, 1e-5);
  EXPECT_NEAR(heard("Tune"), 1.0f, 1e-5);
  ASSERT_TRUE(backend->mixer().setFloat("Music", -80.0f));
  EXPECT_EQ(heard("Tune"), 0.0f);
  EXPECT_EQ(heard("Routed"), 0.0f);  // its own output group, whatever its clip
  EXPECT_NEAR(heard("Sfx"), 0.08f, 1e-5);
  // The master group holds both.
  ASSERT_TRUE(backend->mixer().setFloat("BG_Sound", 0.0f));
  ASSERT_TRUE(backend->mixer().setGroupVolumeDb("Master", -6.0f));
  EXPECT_NEAR(heard("Sfx"), 0.8f * std::pow(10.0f, -6.0f / 20.0f), 1e-5);
}

TEST_F(AudioBackendTest, ListenerVolumeZeroSilencesEverythingAndOneRestores) {
  auto& audio = w.engine().service<AudioSystem>();
  audio.setListenerVolume(0.0f);
  EXPECT_EQ(heard("Sfx"), 0.0f);
  EXPECT_EQ(heard("Tune"), 0.0f);
  // A sound started while silent stays silent.
  w.component<AudioSource>("Sfx")->PlayOneShot();
  EXPECT_EQ(headless->outputGain(headless->events().back().voice), 0.0f);
  audio.setListenerVolume(1.0f);
  EXPECT_NEAR(heard("Tune"), 1.0f, 1e-5);
}

TEST_F(AudioBackendTest, StopPauseAndUnknownClipsReachTheDevice) {
  auto* sfx = w.component<AudioSource>("Sfx");
  sfx->Pause();
  EXPECT_EQ(headless->count(AudioEventKind::Pause, "beep"), 1u);
  sfx->UnPause();
  EXPECT_EQ(headless->count(AudioEventKind::Resume, "beep"), 1u);
  sfx->Stop();
  EXPECT_EQ(headless->count(AudioEventKind::Stop, "beep"), 1u);

  const std::size_t voices = headless->events().size();
  sfx->PlayOneShot("no_such_clip");
  EXPECT_EQ(headless->events().size(), voices);                                 // nothing to play
  EXPECT_EQ(w.engine().service<AudioSystem>().countPlayed("no_such_clip"), 1);  // but asked for
}

TEST_F(AudioBackendTest, OneShotsEndOnTheDeviceClock) {
  w.component<AudioSource>("Sfx")->PlayOneShot();
  w.seconds(0.5);
  EXPECT_EQ(headless->count(AudioEventKind::End, "beep"), 0u);
  w.seconds(0.6);
  EXPECT_EQ(headless->count(AudioEventKind::End, "beep"), 1u);  // the 1 s clip has run out
}

}  // namespace
}  // namespace kb
