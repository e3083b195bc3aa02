// Recording a session's input, writing it as JSON lines, reading it back and replaying it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/input/input.h"
#include "platform/input/input_recording.h"
#include "support/world.h"

using namespace kb;

namespace {

// Frame by frame what a short session feeds in; index = frame.
std::vector<std::vector<InputEvent>> session() {
  // Frames 1, 4 and 6 are empty, which leaves gaps in the recorded frame numbers and a quiet frame
  // after the last event. Fractions such as 10.5, 20.25 and 0.125 are exact in binary, so
  // comparing them after the trip through text does not depend on rounding.
  return {
      {InputEvent::keyEvent(KeyCode::W, true), InputEvent::pointerEvent({10.5f, 20.25f})},
      {},
      {InputEvent::touchEvent(7, {100, 200}, TouchPhase::Began),
       InputEvent::axisEvent("Mouse X", 0.125f)},
      {InputEvent::touchEvent(7, {110, 190}, TouchPhase::Moved),
       InputEvent::keyEvent(KeyCode::C, true), InputEvent::keyEvent(KeyCode::C, false)},
      {},
      {InputEvent::keyEvent(KeyCode::W, false), InputEvent::pointerEvent({11, 21}, 0, true),
       InputEvent::touchEvent(7, {110, 190}, TouchPhase::Ended),
       InputEvent::axisEvent("Mouse X", std::nullopt)},
      {},
  };
}

struct Snapshot {
  float vertical, mouseX;
  bool cDown, mouseDown;
  int touches;
  glm::vec2 pointer;
  // Floats are compared exactly. The smoothed Vertical builds up over frames, so it matches only
  // if the replay applies the same events in the same frames with the same frame time.
  bool operator==(const Snapshot&) const = default;
};

// The C and mouse fields are edges that last one frame, so a replay that is a single frame early
// or late shows up as a mismatch.
Snapshot snap(const Input& in) {
  return {in.getAxis("Vertical"),   in.getAxis("Mouse X"), in.getKeyDown(KeyCode::C),
          in.getMouseButtonDown(0), in.touchCount(),       in.pointerPosition()};
}

TEST(InputRecording, ASessionRecordedWrittenAndReadBackReplaysTheSameFrames) {
  Input live;
  live.beginFrame(0.02f);  // frames before the recording starts do not count
  live.startRecording();
  std::vector<Snapshot> seen;
  for (const auto& frame : session()) {
    for (const auto& e : frame) live.inject(e);
    live.beginFrame(0.02f);
    seen.push_back(snap(live));
  }
  const InputRecording recorded = live.stopRecording();
  // 2 + 2 + 3 + 4 events from frames 0, 2, 3 and 5. Empty frames store nothing, which is why the
  // last recorded frame is 5 although seven were run.
  ASSERT_EQ(recorded.size(), 11u);
  EXPECT_EQ(recorded.front().frame, 0);
  EXPECT_EQ(recorded.back().frame, 5);

  test::TempDir dir;
  const auto file = dir.path() / "session.jsonl";
  ASSERT_TRUE(writeRecording(file, recorded));
  std::string error;
  const auto read = readRecording(file, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, recorded);

  Input replay;
  replay.beginFrame(0.02f);
  replay.startReplay(*read);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Nothing is injected here: beginFrame itself feeds in the events recorded for that frame.
    replay.beginFrame(0.02f);
    EXPECT_EQ(snap(replay), seen[i]) << "frame " << i;
  }
  // The replay ends by itself once the session has run through; nobody stops it.
  EXPECT_FALSE(replay.replaying());
}

TEST(InputRecording, ReplayRunsThroughTheEngineHeadless) {
  // Frame numbers count from 0 at startReplay, so an event for frame 2 arrives in the third frame:
  // two frames show nothing and the next shows the press.
  InputRecording rec{{2, InputEvent::keyEvent(KeyCode::C, true)}};
  test::World w;
  auto& in = w.engine().service<Input>();
  in.startReplay(rec);
  w.frames(2);
  EXPECT_FALSE(in.getKey(KeyCode::C));
  w.frames(1);
  EXPECT_TRUE(in.getKeyDown(KeyCode::C));
}

TEST(InputRecording, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\"frame\":0,\"kind\":\"key\",\"key\":99,\"down\":true}\nnot json\n",
       "line 2: not a JSON object"},
      {"\n{\"kind\":\"key\",\"key\":99,\"down\":true}", "line 2: no whole-number \"frame\""},
      {"{\"frame\":1,\"kind\":\"wheel\"}", "line 1: unknown kind \"wheel\""},
      {"{\"frame\":1,\"kind\":\"touch\",\"id\":1,\"x\":0,\"y\":0,\"phase\":\"hover\"}",
       "line 1: a touch event"},
      {"{\"frame\":1,\"kind\":\"axis\",\"axis\":\"Horizontal\"}", "line 1: an axis event"},
  };
  for (const auto& c : cases) {
    std::string error;
    // One bad line refuses the whole text, even when the lines before it are good, as in the first
    // row.
    EXPECT_FALSE(fromJsonLines(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(readRecording("/nonexistent/session.jsonl", &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(InputRecording, BlankLinesAreSkipped) {
  const auto r = fromJsonLines(
      "\n{\"frame\":3,\"kind\":\"pointer\",\"x\":1,\"y\":2,\"button\":-1,\"down\":false}\n\n");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].frame, 3);
  // Button -1 with down false means a plain move, which is what pointerEvent gives when no button
  // is passed.
  EXPECT_EQ((*r)[0].event, InputEvent::pointerEvent({1, 2}));
}

}  // namespace
