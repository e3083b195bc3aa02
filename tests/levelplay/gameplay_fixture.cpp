/*
 * Builds the gameplay scene as JSON and drives it for the level tests. Small helpers make objects,
 * zones and whole levels; gamePlayScene joins them with the controller, whose fields refer to the
 * other objects by id, so an id changed in one place must change in both. GamePlay::load seeds the
 * level number, registers the scenes and starts play. The remaining methods stand in for physics
 * by handing contacts straight to the CheckTriggers component, then step frames where the game
 * needs time to react.
 */
#include "gameplay_fixture.h"

#include <nlohmann/json.hpp>

#include "levelplay/check_triggers.h"

namespace kb::test {

using nlohmann::json;

namespace {
// Empty component and child lists are left out of the object rather than written as empty arrays.
json object(const std::string& name, const std::string& id, bool active = true,
            json components = json::array(), json children = json::array()) {
  json o = {{"name", name}, {"id", id}, {"active", active}};
  if (!components.empty()) o["components"] = components;
  if (!children.empty()) o["children"] = children;
  return o;
}

// The tagged volume sits inside a marker object. Tests enter the volume by its plain name, such as
// ParkZone0, while the marker is ParkZone0Marker.
json zone(const std::string& name, const std::string& tag) {
  json volume = {{"name", name}, {"id", name}, {"tag", tag}};
  // A bay's lines sit on its marker; the fixture's car stands at the origin, inside them.
  json lines = json::array();
  if (tag == "Park") lines.push_back({{"type", "ParkingBay"}, {"width", 3.0}, {"length", 6.0}});
  return object(name + "Marker", name + "Marker", true, lines, json::array({volume}));
}

json pedestrian(const std::string& n) {
  json p = object("Pedestrian" + n, "ped" + n, true, json::array({{{"type", "Animator"}}}));
  p["tag"] = "Human";
  return p;
}

json level(int i, bool cutScene) {
  const std::string n = std::to_string(i);
  json walk = object("Walk" + n, "walk" + n, true, json::array(),
                     json::array({object("Player" + n, "player" + n, true,
                                         json::array({{{"type", "CheckTriggers"}}})),
                                  zone("DriveZone" + n, "Drive")}));
  // Starting the car switches on the car HUD, which the scene builds inactive.
  json car = {
      {"type", "CarController"},
      {"onStarted",
       json::array({{{"target", "carHud"}, {"operation", "SetActive"}, {"argument", true}}})}};
  json drive = object(
      "Drive" + n, "drive" + n, false, json::array(),
      json::array(
          {object("Car" + n, "car" + n, true, json::array({car, {{"type", "CheckTriggers"}}})),
           zone("ParkZone" + n, "Park"), zone("CompleteZone" + n, "Complete"), pedestrian(n)}));
  // Child order under the mission controller is the order of play: walk, then the optional cut
  // scene, then drive. Only the walk begins active.
  json missions = json::array({walk});
  if (cutScene)
    missions.push_back(
        object("CutScene" + n, "cut" + n, false, json::array({{{"type", "CutSceneDuringLevel"}}})));
  missions.push_back(drive);
  json stepper = object("Missions" + n, "missions" + n, true,
                        json::array({{{"type", "MissionController"}}}), missions);
  return object("Level" + n, "level" + n, false, json::array(), json::array({stepper}));
}
}  // namespace

std::string gamePlayScene(const GamePlayOptions& o) {
  json levels = json::array(), cutScenes = json::array(), data = json::array(),
       pictures = json::array();
  // Level, completion scene, data row and picture number i are added together, so one index fits
  // all four lists. Each picture has its own width, 102 for level 2, which lets a test tell which
  // one is shown.
  for (std::size_t i = 0; i < o.levels.size(); ++i) {
    levels.push_back(level(static_cast<int>(i), o.cutSceneMission && i == 0));
    cutScenes.push_back(
        object("CompletionScene" + std::to_string(i), "cs" + std::to_string(i), false));
    data.push_back({{"IfLevelConsistTime", o.levels[i].timed}, {"LevelsTime", o.levels[i].time}});
    pictures.push_back({{"name", "objective" + std::to_string(i)}, {"size", {100 + i, 50}}});
  }
  // The Dialogs list is positional, so an empty fail dialog is written as null in the fourth place
  // instead of being dropped.
  json gm = {{"type", "gameManager"},
             {"gamePlayTime", "timeText"},
             {"Objective", "objImage"},
             {"sound", "letterSfx"},
             {"objective_text", "Park it"},
             {"textComp", "objText"},
             {"hud", "hud"},
             {"TimeUi", "timeUi"},
             {"timeAlarm", "alarm"},
             {"LevelParent", "levels"},
             {"OnComplete_CS_Parent", "cutScenes"},
             {"Fading", "fading"},
             {"Objective_Dialouge", "objDialog"},
             {"Map", "map"},
             {"JoyStick", "joy"},
             {"Car_Hud", "carHud"},
             {"ParkedImg", "parked"},
             {"BtnSFX", "btnSfx"},
             {"Dialogs",
              {"pauseDialog", "completeDialog", "gameCompleteDialog",
               o.emptyFailDialog ? json() : json("failDialog")}},
             {"LevelObjectives", pictures},
             {"HitIndicator", {"hit0", "hit1", "hit2"}},
             {"Loading", "loader"},
             {"AllLevelsData", data},
             {"FailReasonText", "failWhy"}};
  // The hook named here is the id of the stateMachineBehavior placed beside this animator on the
  // Fading object.
  json fade = {
      {"type", "Animator"},
      {"states",
       {{{"name", "Fade"}, {"parameter", "IsFade"}, {"duration", 1.0}, {"hooks", {"fadeHook"}}}}}};
  json toggle = json::array({{{"type", "Toggle"}}});
  // The pause, completion and fail dialogs are active in the scene data, unlike the objective
  // dialog, the alarm, the car HUD and the parked banner.
  json objects = json::array({
      object("GameManager", "gmObject", true, json::array({gm})),
      object("Sounds", "sounds", true,
             json::array({{{"type", "AudioSource"}, {"id", "letterSfx"}, {"clip", "letter"}},
                          {{"type", "AudioSource"}, {"id", "btnSfx"}, {"clip", "click"}}})),
      object("Loader", "loader", true,
             json::array({{{"type", "SceneLoader"}, {"minimumSeconds", 0}}})),
      object("Hud", "hud", true, json::array(),
             json::array({object("TimeUi", "timeUi", true, json::array(),
                                 json::array({object("TimeText", "timeText", true,
                                                     json::array({{{"type", "Text"}}}))})),
                          object("Alarm", "alarm", false), object("Hit0", "hit0", true, toggle),
                          object("Hit1", "hit1", true, toggle),
                          object("Hit2", "hit2", true, toggle)})),
      object("ObjectiveDialog", "objDialog", false, json::array(),
             json::array(
                 {object("ObjectiveImage", "objImage", true, json::array({{{"type", "Image"}}})),
                  object("ObjectiveText", "objText", true, json::array({{{"type", "Text"}}}))})),
      object("Map", "map"),
      object("JoyStick", "joy"),
      object("CarHud", "carHud", false),
      object("Parked", "parked", false),
      object("Fading", "fading", true,
             json::array({fade, {{"type", "stateMachineBehavior"}, {"id", "fadeHook"}}})),
      object("PauseDialog", "pauseDialog"),
      object("CompleteDialog", "completeDialog"),
      object("GameCompleteDialog", "gameCompleteDialog"),
      object("FailDialog", "failDialog", true, json::array(),
             json::array({object("FailWhy", "failWhy", true, json::array({{{"type", "Text"}}}))})),
      object("Levels", "levels", true, json::array(), levels),
      object("CutScenes", "cutScenes", true, json::array(), cutScenes),
  });
  // With `ads` off the scene has no AdsManager at all.
  if (o.ads) objects.push_back(object("Ads", "ads", true, json::array({{{"type", "AdsManager"}}})));
  return json{{"objects", objects}}.dump();
}

void GamePlay::load(int levelNumber) {
  // Must come before the load, as the controller takes its level from the store. A number of 0 or
  // less leaves the key unset, like a first run.
  if (levelNumber > 0) store().setInt("Level_Number", levelNumber);
  w.addScene("GamePlay", gamePlayScene(options));
  w.addScene("MainMenu", R"({"objects": []})");
  ASSERT_TRUE(w.loadScene("GamePlay"));
  w.frames(1);
}

GameObject& GamePlay::obj(const std::string& name) {
  GameObject* o = w.findAny(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}

// Calls the watcher's trigger handler directly with a hand-made contact. Nothing is moved, so the
// watcher stays where the scene put it.
void GamePlay::enter(const std::string& watcher, const std::string& zoneName) {
  GameObject& z = obj(zoneName);
  Contact c;
  c.otherObject = Ref<GameObject>(&z);
  c.otherTag = z.tag();
  obj(watcher).getComponent<CheckTriggers>()->onTriggerEnter(c);
}

void GamePlay::park(const std::string& car, const std::string& bay) {
  enter(car, bay);
  // Entering the bay is not enough; the car must stand in it for a while. The loop ends as soon as
  // the banner shows and gives up after 120 frames.
  for (int i = 0; i < 120 && !obj("Parked").activeInHierarchy(); ++i) w.frames(1);
  ASSERT_TRUE(obj("Parked").activeInHierarchy()) << car << " did not park in " << bay;
}

void GamePlay::collide(const std::string& watcher, float closingSpeed) {
  Contact c;
  c.otherObject = Ref<GameObject>(&obj("Map"));
  c.otherTag = "Untagged";
  // The normal and the velocity point opposite ways along z, so the whole speed counts as closing
  // speed: 5 gives a velocity of (0, 0, 5) against a normal of (0, 0, -1).
  c.normal = {0.0f, 0.0f, -1.0f};
  c.relativeVelocity = {0.0f, 0.0f, closingSpeed};
  obj(watcher).getComponent<CheckTriggers>()->onCollisionEnter(c);
}

int GamePlay::reloadedLevelNumber() {
  // This reference empties when the old controller is destroyed with its scene, so finding it
  // still set after the frames means no reload took place.
  Ref<gameManager> before = gameManager::instance(w.engine());
  w.frames(2);
  EXPECT_FALSE(before) << "the scene was not loaded again";
  const gameManager* now = gameManager::instance(w.engine()).get();
  // LevelNumber counts from 0 while load() takes numbers from 1, hence the + 1; -1 means the new
  // scene has no controller.
  return now ? now->LevelNumber + 1 : -1;
}

}  // namespace kb::test
