// Animation states entered by bool parameters, left after their duration, with hooks told.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/type_builder.h"
#include "support/alloc_counter.h"
#include "support/world.h"

namespace kb::test {
namespace {

class RecordingHook : public StateHook {
 public:
  std::vector<std::string> heard;
  void onStateEnter(Animator&, const std::string& s) override { heard.push_back("enter " + s); }
  void onStateExit(Animator& a, const std::string& s) override {
    heard.push_back("exit " + s);
    // Clears the parameter that led into the state, so that nothing asks for it to be entered
    // again once its duration is over.
    a.SetBool("Go", false);
  }
};

// Counts what it hears without allocating, so a test can count the animator's allocations.
class CountingHook : public StateHook {
 public:
  int enters = 0, exits = 0;
  void onStateEnter(Animator&, const std::string&) override { ++enters; }
  void onStateExit(Animator& a, const std::string&) override {
    ++exits;
    // Makes each run end with the parameter off, so the test can start the state again with a
    // plain SetBool.
    a.SetBool("Go", false);
  }
};

}  // namespace

// Registers the hook under its type name, which is how the scene text below asks for it. The body
// is empty because there are no fields to load.
KB_COMPONENT(RecordingHook) {}
KB_COMPONENT(CountingHook) {}

namespace {

TEST(Animator, StateRunsForItsDurationAndHooksHearBothEnds) {
  World w;
  // The state names its hook by the id "h", which the second component on the same object carries.
  // Die has neither a duration nor hooks.
  w.addScene("A", R"({"objects": [{"name": "A", "components": [
    {"type": "Animator", "states": [{"name": "Flash", "parameter": "Go", "duration": 0.5, "hooks": ["h"]},
                                    {"name": "Die", "parameter": "Dead"}]},
    {"type": "RecordingHook", "id": "h"}]}]})");
  ASSERT_TRUE(w.loadScene("A"));
  auto* a = w.component<Animator>("A");
  auto* h = w.component<RecordingHook>("A");
  // With no parameter set the animator stays in no state at all, shown as an empty name, however
  // many frames pass.
  w.frames(2);
  EXPECT_EQ(a->currentState(), "");
  a->SetBool("Go", true);
  // With a duration of 0.5 seconds, the state is still running at 0.4 and gone by 0.6. The hook
  // has cleared Go by then, and has heard one enter and one exit.
  w.seconds(0.4);
  EXPECT_EQ(a->currentState(), "Flash");
  w.seconds(0.2);
  EXPECT_EQ(a->currentState(), "");
  EXPECT_FALSE(a->GetBool("Go"));
  EXPECT_EQ(h->heard, (std::vector<std::string>{"enter Flash", "exit Flash"}));
  a->SetBool("Dead", true);
  w.seconds(5);
  EXPECT_EQ(a->currentState(), "Die") << "a state without a duration stays";
}

// A character changes state in the middle of play (it starts running, it jumps): that must
// not allocate, whatever hooks the state has.
TEST(Animator, StateChangesAllocateNothing) {
  if (!alloc::counting()) GTEST_SKIP() << "allocations are not counted in a sanitizer build";
  World w;
  w.addScene("A", R"({"objects": [{"name": "A", "components": [
    {"type": "Animator", "states": [{"name": "Flash", "parameter": "Go", "duration": 0.1,
                                     "hooks": ["h", "h2"]}]},
    {"type": "CountingHook", "id": "h"}, {"type": "CountingHook", "id": "h2"}]}]})");
  ASSERT_TRUE(w.loadScene("A"));
  auto* a = w.component<Animator>("A");
  auto* h = w.component<CountingHook>("A");
  // A full run before counting begins, so that anything allocated only on first use is not held
  // against the later changes.
  a->SetBool("Go", true);
  w.seconds(0.5);
  alloc::Scope scope;
  for (int i = 0; i < 10; ++i) {
    a->SetBool("Go", true);
    // Twice the state's 0.1 seconds, so each run has left the state before the next SetBool.
    // Otherwise some rounds would cause no change and prove nothing.
    w.seconds(0.2);
  }
  EXPECT_EQ(scope.counted().allocations, 0u);
  // Ten counted runs and the one before them make 11. Without this check the zero above would also
  // pass if the state were never entered.
  EXPECT_EQ(h->enters, 11);
  EXPECT_EQ(h->exits, 11);
}

TEST(Audio, SourcesReportTheirPlaysAndTheListenerVolumeIsClamped) {
  World w;
  w.addScene(
      "A",
      R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "horn", "playOnAwake": true}]}]})");
  ASSERT_TRUE(w.loadScene("A"));
  auto& audio = w.engine().service<AudioSystem>();
  auto* s = w.component<AudioSource>("S");
  // Nothing has called play here: playOnAwake started the clip when the scene was loaded.
  EXPECT_TRUE(s->isPlaying());
  // The one-shot is counted under its own clip name, but under the same object, which gives the
  // total of two below.
  s->PlayOneShot("beep");
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Resuming continues the earlier play and does not count as another, so the horn stays at one.
  s->UnPause();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.countPlayed("horn"), 1);
  EXPECT_EQ(audio.countPlayed("beep"), 1);
  EXPECT_EQ(audio.countPlayedBy(&s->gameObject()), 2);
  audio.setListenerVolume(3);
  // A volume above the range is brought down to 1 instead of being refused.
  EXPECT_EQ(audio.listenerVolume(), 1);
}

}  // namespace
}  // namespace kb::test
