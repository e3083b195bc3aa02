// Recorded sessions: a scripted headless session (keys, presses on the interface, a focus loss,
// uneven frame lengths) replays to the same place through the game's own run path, and a damaged
// recording is refused with the line at fault before anything runs.
#include "app/session_recording.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "levelplay/game_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/services/app_lifecycle.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_system.h"
#include "support/kerbside_run.h"
#include "support/world.h"

using namespace kb;
using namespace kb::test;

namespace {

using test::Outcome;

Outcome runBinary(const std::string& args) {
  return test::runKerbside(args);
}

std::string readFile(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& f, const std::string& text) {
  std::ofstream(f) << text;
}

// The centre of the named interface control as laid out now.
std::optional<glm::vec2> controlCentre(Engine& engine, const std::string& name) {
  for (const UiNode& n : engine.service<UiSystem>().layout())
    if (n.object && n.object->name == name && n.object->activeInHierarchy())
      return glm::vec2(n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2);
  return std::nullopt;
}

// A mouse press and release over the control, as the window hands them to the input layer.
void click(Engine& engine, const std::string& name) {
  auto at = controlCentre(engine, name);
  ASSERT_TRUE(at) << "no control " << name;
  auto& input = engine.service<Input>();
  input.injectPointer(*at, 0, true);
  input.injectPointer(*at, 0, false);
}

glm::vec3 playerPosition(Engine& engine) {
  gameManager* gm = gameManager::instance(engine).get();
  if (!gm) return glm::vec3(NAN);
  GameObject* level = gm->AllLevelsData[0].Levels.get();
  GameObject* player = level ? level->findPath("Missions/OnFoot/Player") : nullptr;
  return player ? player->transform().position() : glm::vec3(NAN);
}

constexpr long kFrames = 480;

// Confirms the objective, walks forward and right, loses focus (the game pauses), keeps a key
// down while paused, resumes with the button and walks on; frames are of uneven length, as a
// real window's are.
float walkScript(Engine& engine, long frame) {
  auto& input = engine.service<Input>();
  auto& focus = engine.service<AppLifecycle>();
  switch (frame) {
    case 20:
      click(engine, "OK");
      break;
    case 40:
      input.injectKey(KeyCode::W, true);
      break;
    case 120:
      input.injectKey(KeyCode::D, true);
      break;
    case 200:
      input.injectKey(KeyCode::D, false);
      break;
    case 240:
      focus.setFocused(false);
      break;
    case 260:
      focus.setFocused(true);
      break;
    case 300:
      click(engine, "Resume");
      break;
    case 420:
      input.injectKey(KeyCode::W, false);
      break;
    default:
      break;
  }
  return 1.0f / 60.0f + 0.004f * static_cast<float>((frame * 7) % 5) - 0.006f;
}

struct Session : ::testing::Test {
  TempDir dir;
  std::filesystem::path file = dir.path() / "walk.jsonl";

  Options base(const std::string& data) {
    Options o;
    o.headless = true;
    o.dataDir = dir.path() / data;
    o.ads = "offline";  // no interstitial comes up over the scripted presses
    return o;
  }
  // Plays the script with --record; returns where the character ended.
  glm::vec3 record() {
    Options o = base("record");
    o.level = 1;
    o.frames = kFrames;
    o.record = file.string();
    Engine engine;
    EXPECT_EQ(runGame(o, engine, walkScript), 0);
    // The presses landed: the objective was confirmed and play resumed after the pause.
    EXPECT_TRUE(gameManager::instance(engine) && gameManager::instance(engine)->IsGameStart);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    return playerPosition(engine);
  }
  glm::vec3 replay(const std::filesystem::path& from, int* code = nullptr) {
    Options o = base("replay" + from.filename().string());
    o.replay = from.string();
    Engine engine;
    const int c = runGame(o, engine);
    if (code) *code = c;
    return playerPosition(engine);
  }
};

TEST_F(Session, AScriptedSessionReplaysToTheSameEndPosition) {
  const glm::vec3 start = [&] {
    World w;
    settingsOf(w.engine()).setInt("Level_Number", 1);
    EXPECT_TRUE(w.loadScene("GamePlay"));
    w.frames(1);
    return playerPosition(w.engine());
  }();
  const glm::vec3 recorded = record();
  ASSERT_GT(glm::distance(recorded, start), 3.0f) << "the script should have walked the character";

  const std::string text = readFile(file);
  EXPECT_EQ(
      text.substr(0, text.find('\n')),
      R"({"format":"kerbside-session","version":2,"scene":"GamePlay","level":1,"autoplay":false})");
  EXPECT_NE(text.find(R"("kind":"focus","focused":false)"), std::string::npos);
  // Presses on the interface are the input layer's pointer events, recorded with the rest.
  EXPECT_NE(text.find(R"("kind":"pointer")"), std::string::npos);
  // With the control each press landed on, for replays on screens of another shape.
  EXPECT_NE(text.find(R"("kind":"press","pointer":0,"control":"GameCanvas/)"), std::string::npos);

  int code = -1;
  const glm::vec3 replayed = replay(file, &code);
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(replayed.x, recorded.x, 1e-4f);
  EXPECT_NEAR(replayed.y, recorded.y, 1e-4f);
  EXPECT_NEAR(replayed.z, recorded.z, 1e-4f);

  // The recorded frame lengths matter: the same events at an even 1/60 s end elsewhere.
  auto even = readSession(file);
  ASSERT_TRUE(even);
  for (float& dt : even->frameLengths) dt = 1.0f / 60.0f;
  const auto evenFile = dir.path() / "even.jsonl";
  ASSERT_TRUE(writeSession(evenFile, *even));
  EXPECT_GT(glm::distance(replay(evenFile), recorded), 1e-2f);

  // The executable replays it too, for exactly the recorded frames, and exits 0.
  const Outcome r = runBinary("--headless --replay " + file.string() + " --data-dir " +
                              (dir.path() / "exe").string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("replayed " + std::to_string(kFrames) + " of " + std::to_string(kFrames) +
                       " frames"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("PauseOnFocusLoss: focus lost, pausing"), std::string::npos) << r.out;
}

TEST(SessionFile, VersionOneFilesAreReadWithTheirPixelsAsFractionsOfTheScreen) {
  const std::string v1 =
      R"({"format":"kerbside-session","version":1,"scene":"MainMenu","level":0,"autoplay":false}
{"frame":0,"kind":"screen","width":1280,"height":720}
{"frame":1,"kind":"pointer","x":640,"y":180,"button":0,"down":true}
{"frame":1,"kind":"touch","id":2,"x":320,"y":720,"phase":"began"}
{"frame":1,"kind":"key","key":27,"down":true}
{"frameLengths":[0.016,0.016]}
)";
  std::string error;
  auto s = parseSession(v1, &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->input.size(), 3u);
  EXPECT_EQ(s->input[0].event.position, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(s->input[1].event.position, glm::vec2(0.25f, 1.0f));
  EXPECT_EQ(s->input[2].event.key, KeyCode::Escape);
  // Written again it is a version 2 file and reads back the same.
  const std::string v2 = toJsonLines(*s);
  EXPECT_NE(v2.find(R"("version":2)"), std::string::npos);
  auto again = parseSession(v2, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(*again, *s);

  // Pixels with no size to read them against cannot be placed.
  const std::string noScreen =
      R"({"format":"kerbside-session","version":1,"scene":"MainMenu","level":0,"autoplay":false}
{"frame":0,"kind":"pointer","x":640,"y":180,"button":0,"down":true}
{"frameLengths":[0.016]}
)";
  EXPECT_FALSE(parseSession(noScreen, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(parseSession(R"({"format":"kerbside-session","version":3,"scene":"A","level":0})", &error));
}

TEST(SessionFile, RoundTripsEveryKindOfEvent) {
  SessionRecording s;
  s.header = {"GamePlay", 4, true};
  s.input = {{0, InputEvent::keyEvent(KeyCode::W, true)},
             {2, InputEvent::pointerEvent({3.5f, 4.25f}, 0, true)},
             {2, InputEvent::touchEvent(1, {10, 20}, TouchPhase::Moved)},
             {3, InputEvent::axisEvent("Horizontal", 0.5f)}};
  AppEvent focus{2, AppEvent::Kind::Focus, false, {}};
  AppEvent screen{3, AppEvent::Kind::Screen, true, {800, 600}};
  s.app = {focus, screen};
  s.frameLengths = {1.0f / 60.0f, 0.0123456789f, 0.5f, 1e-4f};
  s.presses = {{2, 0, "MenuCanvas/Play", {0.25f, 0.75f}}};
  std::string error;
  auto back = parseSession(toJsonLines(s), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, s);
}

TEST(SessionFile, ADamagedRecordingIsRefusedWithItsLine) {
  const std::string head =
      R"({"format":"kerbside-session","version":1,"scene":"GamePlay","level":1})";
  const std::string key = R"({"frame":1,"kind":"key","key":4,"down":true})";
  const std::string lengths = R"({"frameLengths":[0.016,0.016,0.016]})";
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "the file is empty"},
      {R"({"format":"something-else","version":1})", "line 1: not a session recording"},
      {R"({"format":"kerbside-session","version":7,"scene":"GamePlay","level":1})",
       "line 1: format version 7"},
      {head + "\n" + key + "\n" + R"({"frame":2,"kind":"key","key":4,"dow)" + "\n" + lengths,
       "line 3: not a JSON object"},
      {head + "\n" + key + "\n" + R"({"frame":2,"kind":"wave"})" + "\n" + lengths,
       "line 3: unknown kind \"wave\""},
      {head + "\n" + R"({"frame":2,"kind":"focus"})" + "\n" + lengths,
       "line 2: a focus event needs"},
      {head + "\n" + R"({"frame":2,"kind":"press","pointer":0,"at":[0.5]})" + "\n" + lengths,
       "line 2: a press needs"},
      {head + "\n" + R"({"frame":2,"kind":"key","key":4,"down":true})" + "\n" + key + "\n" +
           lengths,
       "line 3: frame 1 comes after frame 2"},
      {head + "\n" + key + "\n", "line 2: the file ends without its frame lengths"},
      {head + "\n" + R"({"frame":5,"kind":"key","key":4,"down":true})" + "\n" + lengths,
       "line 2: frame 5 is past the recording's 3 frames"},
      {head + "\n" + R"({"frameLengths":[0.016,-1]})", "line 2: frame 1 has length -1"},
      {head + "\n" + lengths + "\n" + key, "line 3: nothing may follow the frame lengths"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseSession(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

TEST(SessionFile, TheExecutableRefusesACorruptReplayBeforeRunningAnything) {
  TempDir dir;
  const auto file = dir.path() / "bad.jsonl";
  writeFile(file, std::string(
                      R"({"format":"kerbside-session","version":1,"scene":"GamePlay","level":1})") +
                      "\n" + R"({"frame":0,"kind":"key","key":4,"down":true})" + "\n" +
                      R"({"frame":3,"kind":"key",)" + "\n");
  const auto data = dir.path() / "data";
  const Outcome r =
      runBinary("--headless --replay " + file.string() + " --data-dir " + data.string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find(file.string() + ": line 3:"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(data)) << "no settings opened, no scene played";
}

TEST(SessionFile, ReplayCannotBeCombinedWithOptionsThatChangeTheRun) {
  TempDir dir;
  const auto file = dir.path() / "s.jsonl";
  ASSERT_TRUE(writeSession(file, SessionRecording{{"GamePlay", 1, false}, {}, {}, {0.016f}}));
  for (const char* extra : {"--level 2", "--autoplay", "--frames 5", "--record other.jsonl"}) {
    const Outcome r = runBinary("--headless --replay " + file.string() + " " + extra);
    EXPECT_NE(r.code, 0) << extra << "\n" << r.out;
    EXPECT_NE(r.out.find("excludes"), std::string::npos) << extra << "\n" << r.out;
  }
}

}  // namespace
