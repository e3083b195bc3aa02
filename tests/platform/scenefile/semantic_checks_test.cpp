// Values that read as the right type but cannot be meant: the loader and `validate` refuse them
// with the file, the object path and the field, and the sound neighbours of each still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scenefile/scene_file.h"
#include "support/world.h"

namespace kb {
namespace {

// Puts the text between the brackets of a root "objects" array, so a caller may pass several roots
// separated by commas, as the row with two Lamps does. Nothing touches the disk: "T.json" is the
// label that messages start with. The result is the error text, empty when the scene is sound.
std::string problemWith(const std::string& objectJson) {
  return buildSceneText(R"({"objects": [)" + objectJson + "]}", "T.json", nullptr).error;
}

// The object is named Thing, which is why the expected messages carry "Thing:" as the object path.
// The text lands inside the components array, so two components joined by a comma also fit.
std::string withComponent(const std::string& component) {
  return R"({"name": "Thing", "components": [)" + component + "]}";
}

// Each refused value sits near an accepted one, so a limit that is moved or made too strict shows
// up as well as one that is dropped.
TEST(SemanticChecks, ValuesOutsideTheirRangeAreRefusedWithTheirPlace) {
  // Some rows fix the exact edge. A fieldOfView of 0 and one of 180 are both refused, so the range
  // excludes its ends. "town/..x.png" passes because its dots belong to a file name, while
  // "a/../../b" climbs out of the folder. Names must differ among siblings alone: Road/Line may
  // have a child Line, and so may Kerb. Two unnamed children clash too, under the name GameObject.
  // The anchor rule compares two fields, so its message names the component without a field.
  struct Case {
    std::string object;
    const char* says;  // nullptr: the object is sound
  } cases[] = {
      {withComponent(R"({"type": "SphereCollider", "radius": 1e30})"),
       "SphereCollider.radius: must be at most 10000 m"},
      {withComponent(R"({"type": "CapsuleCollider", "radius": 0.3, "height": 1.8})"), nullptr},
      {withComponent(R"({"type": "SphereCollider", "radius": 0})"),
       "T.json: Thing: SphereCollider.radius: must be above 0"},
      {withComponent(R"({"type": "BoxCollider", "size": [1, -2, 1]})"),
       "Thing: BoxCollider.size: must be above 0"},
      {withComponent(R"({"type": "CapsuleCollider", "height": -1})"),
       "CapsuleCollider.height: must be above 0"},
      {withComponent(R"({"type": "Rigidbody", "mass": -5})"), "Rigidbody.mass: must be above 0"},
      {withComponent(R"({"type": "Rigidbody", "drag": -0.1})"),
       "Rigidbody.drag: must not be negative"},
      {withComponent(R"({"type": "Rigidbody", "mass": 2, "drag": 0})"), nullptr},
      {withComponent(R"({"type": "Camera", "fieldOfView": 0})"),
       "Camera.fieldOfView: must be between 0 and 180"},
      {withComponent(R"({"type": "Camera", "fieldOfView": -60})"), "Camera.fieldOfView"},
      {withComponent(R"({"type": "Camera", "fieldOfView": 180})"), "Camera.fieldOfView"},
      {withComponent(R"({"type": "Camera", "fieldOfView": 60})"), nullptr},
      {withComponent(R"({"type": "Text", "fontSize": 0})"), "Text.fontSize: must be above 0"},
      {withComponent(R"({"type": "MeshRenderer", "texture": "../../../../etc/passwd"})"),
       "MeshRenderer.texture: must name a file inside the assets folder"},
      {withComponent(R"({"type": "MeshRenderer", "texture": "/etc/passwd"})"),
       "MeshRenderer.texture"},
      {withComponent(R"({"type": "MeshRenderer", "texture": "town/..x.png"})"), nullptr},
      {withComponent(R"({"type": "AudioSource", "clip": "../x"})"), "AudioSource.clip"},
      {withComponent(R"({"type": "SpriteRenderer", "sprite": "a/../../b"})"),
       "SpriteRenderer.sprite"},
      {withComponent(R"({"type": "SpriteRenderer", "color": [1.5, 0, 0]})"),
       "SpriteRenderer.color: colour parts must be from 0 to 1"},
      {withComponent(R"({"type": "SpriteRenderer", "color": [1, 0, -0.1, 1]})"),
       "SpriteRenderer.color"},
      {withComponent(R"({"type": "UiRect", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})"),
       "Thing: UiRect: anchorMin must not be above anchorMax"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": "market://details?id=x"})"),
       "MobAdsNetwork.WebPage: must be an https address"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": "http://kerbside.example/"})"),
       "MobAdsNetwork.WebPage"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": "https://"})"),
       "MobAdsNetwork.WebPage"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": ""})"), "MobAdsNetwork.WebPage"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": "https://a.example/x y"})"),
       "MobAdsNetwork.WebPage: must be an https address with no spaces"},
      {withComponent(R"({"type": "MobAdsNetwork", "WebPage": "https://kerbside.example/rate"})"),
       nullptr},
      {R"({"name": "Far", "position": [0, 1e38, 0]})",
       "T.json: Far: position: must be within 1000000 m"},
      {R"({"name": "Flat", "scale": [1, 0, 1]})", "Flat: scale: must not be 0 along any axis"},
      {R"({"name": "Mirrored", "scale": [-1, 1, 1]})", nullptr},
      {R"({"name": "Menu/Play"})", "Menu/Play: the name must not contain '/'"},
      {R"({"name": "Road", "children": [{"name": "Line"}, {"name": "Kerb"}, {"name": "Line"}]})",
       "T.json: Road/Line: name: another object beside it has this name already"},
      {R"({"name": "Lamp"}, {"name": "Lamp"})", "T.json: Lamp: name: another object beside it"},
      {R"({"name": "Town", "children": [{"name": "Block", "children": [{}, {}]}]})",
       "Town/Block/GameObject: name: another object beside it"},
      {R"({"name": "Road", "children": [{"name": "Line", "children": [{"name": "Line"}]},
                                        {"name": "Line 1"}, {"name": "Kerb", "children": [{"name": "Line"}]}]})",
       nullptr},
      {R"({"name": "Twice", "components": [{"type": "Spinner", "type": "Heartbeat"}]})",
       "the key \"type\" is given twice in one object"},
  };
  // A sound row must give exactly the empty string, while a refused row needs its text somewhere
  // in the message. Rows that hold just "Camera.fieldOfView" therefore fix the place of the
  // problem and leave the wording free.
  for (const Case& c : cases) {
    const std::string problem = problemWith(c.object);
    if (!c.says)
      EXPECT_EQ(problem, "") << c.object;
    else
      EXPECT_NE(problem.find(c.says), std::string::npos) << c.object << "\n" << problem;
  }
}

// Names of files and scenes are looked up in the assets folder the file lies in, the way the
// game finds them; pictures the game draws itself need no file, and a sound must be one the
// game makes.
TEST(SemanticChecks, NamedFilesAndScenesMustExistInTheAssetsFolder) {
  // The assets folder is one level below the temporary directory, which leaves room for a scene
  // file that lies outside it at the end of the test.
  test::TempDir dir;
  const auto assets = dir.path() / "assets";
  // Creating scenes/levels makes scenes as well, and Menu.json needs that folder to be there
  // before it is written.
  for (const char* folder : {"scenes/levels", "textures", "sprites"})
    std::filesystem::create_directories(assets / folder);
  // The pictures get the same JSON text as the scenes. The rows for brick and car still pass, so
  // the validator asks whether a picture file is there and does not decode it.
  for (const char* file :
       {"textures/brick.png", "sprites/car.png", "scenes/Menu.json", "scenes/levels/Place1.json"})
    std::ofstream(assets / file) << R"({"objects": []})";
  // A folder that bears a picture's name: the row for "dir" must be refused, so a path that merely
  // exists is not enough.
  std::filesystem::create_directories(assets / "textures/dir.png");
  // The id is what the button's "target" refers to, so both components go on the same object.
  const std::string loader = R"({"type": "SceneLoader", "id": "ld"})";
  // Builds an object whose button asks the loader for the given scene. The scene name is an
  // argument of a click handler, not a field of its own, so a refusal gives the place as
  // Button.onClick[0].argument.
  auto loads = [&](const std::string& scene) {
    return withComponent(loader + R"(, {"type": "Button", "onClick": [{"target": "ld",
        "operation": "LoadLevel", "argument": ")" +
                         scene + R"("}]})");
  };
  // A name turns into a path by its field: texture "bricks" becomes textures/bricks.png, sprite
  // "cat" sprites/cat.png and level file "levels/Place9" scenes/levels/Place9.json. "checker" and
  // "asphalt" have no file here and still pass. For the numbered coin sounds the edge lies between
  // 29, which is known, and 30, which is not.
  struct Case {
    std::string object;
    const char* says;  // nullptr: the object is sound
  } cases[] = {
      {withComponent(R"({"type": "MeshRenderer", "texture": "brick"})"), nullptr},
      {withComponent(R"({"type": "MeshRenderer", "texture": "checker"})"), nullptr},
      {withComponent(R"({"type": "MeshRenderer", "texture": "asphalt"})"), nullptr},
      {withComponent(R"({"type": "MeshRenderer", "texture": "bricks"})"),
       "L.json: Thing: MeshRenderer.texture: names textures/bricks.png, which is not in the "
       "assets folder"},
      {withComponent(R"({"type": "MeshRenderer", "texture": "dir"})"), "MeshRenderer.texture"},
      {withComponent(R"({"type": "MeshRenderer", "texture": "../x"})"),
       "MeshRenderer.texture: must name a file inside the assets folder"},
      {withComponent(R"({"type": "SpriteRenderer", "sprite": "car"})"), nullptr},
      {withComponent(R"({"type": "SpriteRenderer", "sprite": "cat"})"),
       "Thing: SpriteRenderer.sprite: names sprites/cat.png"},
      {withComponent(R"({"type": "Image", "sprite": {"name": "bus", "size": [8, 8]}})"),
       "Thing: Image.sprite: names sprites/bus.png"},
      {withComponent(R"({"type": "AudioSource", "clip": "click"})"), nullptr},
      {withComponent(R"({"type": "AudioSource", "clip": "fx_coin_29"})"), nullptr},
      {withComponent(R"({"type": "AudioSource", "clip": "horn"})"),
       "Thing: AudioSource.clip: names no sound the game has"},
      {withComponent(R"({"type": "AudioSource", "clip": "fx_coin_30"})"), "AudioSource.clip"},
      {withComponent(R"({"type": "LevelFile", "file": "levels/Place1"})"), nullptr},
      {withComponent(R"({"type": "LevelFile", "file": "levels/Place9"})"),
       "Thing: LevelFile.file: names scenes/levels/Place9.json"},
      {loads("Menu"), nullptr},
      {loads("Nowhere"),
       "Thing: Button.onClick[0].argument: names scenes/Nowhere.json, which is not in the "
       "assets folder"},
  };
  for (const Case& c : cases) {
    // The scene lies two folders below assets, so the assets folder has to be found from a nested
    // place, not just from scenes itself.
    const auto file = assets / "scenes/levels/L.json";
    // Each case overwrites the same file. The stream is a temporary that closes at the end of this
    // statement, so the text is complete on disk before the validator reads it.
    std::ofstream(file) << R"({"objects": [)" + c.object + "]}";
    const std::string problem = validateSceneFile(file);
    if (!c.says)
      EXPECT_EQ(problem, "") << c.object;
    else
      EXPECT_NE(problem.find(c.says), std::string::npos) << c.object << "\n" << problem;
  }
  // Outside an assets folder the names cannot be looked up, and the loader does not look.
  std::ofstream(dir.path() / "Loose.json") << R"({"objects": [)" + loads("Nowhere") + "]}";
  EXPECT_EQ(validateSceneFile(dir.path() / "Loose.json"), "");
  // The same object built from text gives no error either, although the table above refuses it
  // inside the assets folder.
  EXPECT_EQ(problemWith(loads("Nowhere")), "");
  // Sound names go unchecked here too: "horn" is refused above when the file lies in the assets
  // folder.
  EXPECT_EQ(problemWith(withComponent(R"({"type": "AudioSource", "clip": "horn"})")), "");
}

// A pile of bodies the physics moves costs it the square of their number: a file holds a few
// dozen, counted over every kind (rigid bodies, cars, walkers).
TEST(SemanticChecks, AFileHoldsAFewDozenMovingBodiesAtMost) {
  // One component of each kind that counts as a moving body. Mixing them shows that the limit
  // applies to their sum.
  const char* kinds[] = {R"({"type": "Rigidbody"})", R"({"type": "CarController"})",
                         R"({"type": "CharacterController"})"};
  // Ground has a collider and nothing that moves it, so it must not count: the file with 64 bodies
  // holds 65 objects and still loads.
  auto fileOf = [&](int bodies) {
    std::string text =
        R"({"objects": [{"name": "Ground", "components": [{"type": "BoxCollider"}]})";
    // The number in the name keeps siblings distinct, as a repeated name would be refused for that
    // reason instead. The kinds take turns by i % 3, so 65 bodies are 22 rigid bodies, 22 cars and
    // 21 walkers, each kind far below the limit.
    for (int i = 0; i < bodies; ++i)
      text += R"(, {"name": "Body )" + std::to_string(i) + R"(", "components": [)" + kinds[i % 3] +
              "]}";
    return text + "]}";
  };
  EXPECT_EQ(buildSceneText(fileOf(64), "T.json", nullptr).error, "");
  // The message blames the body that goes over the limit. The 65th has index 64, and 64 % 3 is 1,
  // hence "Body 64" and CarController in the expected text.
  const SceneBuild over = buildSceneText(fileOf(65), "T.json", nullptr);
  EXPECT_EQ(over.error,
            "T.json: Body 64: CarController: the file holds more than 64 bodies the physics moves "
            "(rigid bodies, cars, walkers)");
  // A refused file yields no objects at all, not the 64 that would have fitted.
  EXPECT_TRUE(over.roots.empty());
}

// A model a scene names is read by the validator: the file must be there, load, and have the
// node the name picks, the skin a skinned body needs and the clips an animator's states play.
TEST(SemanticChecks, NamedModelsMustLoadWithTheNodesAndSkinsTheFieldsNeed) {
  // The models are copied into a folder of the test's own, because one of them is overwritten
  // further down.
  test::TempDir dir;
  const auto assets = dir.path() / "assets";
  for (const char* folder : {"scenes", "models/people", "models/items"})
    std::filesystem::create_directories(assets / folder);
  // These are the game's real models, so the rows depend on what they hold: renaming a clip in
  // humanoid.glb or a node in hats.glb can break this test. The target folders must exist before
  // the copy.
  for (const char* file : {"people/humanoid.glb", "items/hats.glb"})
    std::filesystem::copy_file(test::assetDir() / "models" / file, assets / "models" / file);
  // Starts with the four letters that open a binary glTF file, so looking at those alone would not
  // reveal that the rest is unusable.
  std::ofstream(assets / "models/people/broken.glb") << "glTF but not really";
  // The part after '#' picks a node by its whole name: "Cap Crown" is found, "Crown" is not.
  // Without that part a MeshRenderer may take the whole model, but a skinned body still needs a
  // skin in it. Clip names must match in case as well, so "idle" is refused. A state without a
  // clip passes, and so does any clip when the animator has no avatar to check it against.
  struct Case {
    std::string component;
    const char* says;  // nullptr: sound
  } cases[] = {
      {R"({"type": "SkinnedMeshRenderer", "model": "people/humanoid.glb"})", nullptr},
      {R"({"type": "MeshRenderer", "model": "items/hats.glb#Cap Crown"})", nullptr},
      {R"({"type": "MeshRenderer", "model": "items/hats.glb"})", nullptr},
      {R"({"type": "SkinnedMeshRenderer", "model": "people/nobody.glb"})",
       "Thing: SkinnedMeshRenderer.model: names models/people/nobody.glb, which is not in the "
       "assets folder"},
      {R"({"type": "SkinnedMeshRenderer", "model": "items/hats.glb"})",
       "SkinnedMeshRenderer.model: names models/items/hats.glb, which has no skinned mesh"},
      {R"({"type": "MeshRenderer", "model": "items/hats.glb#Crown"})",
       "MeshRenderer.model: names models/items/hats.glb, which has no node \"Crown\""},
      {R"({"type": "SkinnedMeshRenderer", "model": "people/broken.glb"})",
       "SkinnedMeshRenderer.model: names models/people/broken.glb, which cannot be used"},
      {R"({"type": "MeshRenderer", "model": "../hats.glb"})",
       "MeshRenderer.model: must name a file inside the assets folder"},
      {R"({"type": "MeshRenderer", "model": "#Cap Crown"})",
       "MeshRenderer.model: names a node but no model file"},
      // An animator's clips are the avatar's model's: the humanoid's come from humanoid.glb.
      {R"({"type": "Animator", "avatar": "Humanoid", "states": [
           {"name": "Walk", "parameter": "Walk", "clip": "Walk"},
           {"name": "GetIn", "parameter": "GetIn", "clip": "GetIn"}, {"name": "Plain"}]})",
       nullptr},
      {R"({"type": "Animator", "avatar": "Humanoid", "states": [
           {"name": "Walk", "parameter": "Walk", "clip": "Walk"},
           {"name": "Dance", "parameter": "Dance", "clip": "Dance"}]})",
       "M.json: Thing: Animator: states[1].clip: names the clip \"Dance\", which "
       "models/people/humanoid.glb lacks"},
      {R"({"type": "Animator", "avatar": "Humanoid", "defaultClip": "idle"})",
       "Thing: Animator: defaultClip: names the clip \"idle\", which models/people/humanoid.glb "
       "lacks"},
      {R"({"type": "Animator", "states": [{"name": "Fade", "parameter": "IsFade", "clip": "x"}]})",
       nullptr},
  };
  for (const Case& c : cases) {
    const auto file = assets / "scenes/M.json";
    std::ofstream(file) << R"({"objects": [)" + withComponent(c.component) + "]}";
    const std::string problem = validateSceneFile(file);
    if (!c.says)
      EXPECT_EQ(problem, "") << c.component;
    else
      EXPECT_NE(problem.find(c.says), std::string::npos) << c.component << "\n" << problem;
  }
  // Without a sound humanoid model there are no clips to check the states against.
  std::ofstream(assets / "models/people/humanoid.glb", std::ios::trunc) << "not a model";
  // This must come after the loop, whose rows need the good humanoid. The animator names no states
  // or clips, so the refusal can come from the avatar's model alone.
  std::ofstream(assets / "scenes/M.json")
      << R"({"objects": [)" + withComponent(R"({"type": "Animator", "avatar": "Humanoid"})") + "]}";
  EXPECT_NE(validateSceneFile(assets / "scenes/M.json")
                .find("Thing: Animator: avatar: the model of \"Humanoid\", "
                      "models/people/humanoid.glb, cannot be used"),
            std::string::npos);
}

// A file of thousands of heavy objects would take the machine with it before any copy is made.
TEST(SemanticChecks, AFileHoldsNoMoreObjectsThanMayBeAlive) {
  // Lot itself counts as an object, so it gets one child fewer than the number asked for:
  // fileOf(20000) is Lot plus Car 0 to Car 19998. With a single root, the limit is reached only if
  // children are counted too.
  auto fileOf = [](int objects) {
    std::string text = R"({"objects": [{"name": "Lot", "children": [)";
    // The comma goes before every child but the first, which keeps the JSON valid, and the numbers
    // keep the siblings' names distinct.
    for (int i = 0; i < objects - 1; ++i)
      text += std::string(i ? "," : "") + R"({"name": "Car )" + std::to_string(i) + R"("})";
    return text + "]}]}";
  };
  // Exactly 20000 objects are still accepted; one more is refused.
  EXPECT_EQ(buildSceneText(fileOf(20000), "T.json", nullptr).error, "");
  const SceneBuild over = buildSceneText(fileOf(20001), "T.json", nullptr);
  // The whole message is compared. It names the file and no object, since the count belongs to the
  // file, unlike the limit on bodies, which points at one of them.
  EXPECT_EQ(over.error,
            "T.json: the file holds more than 20000 objects, more than may be alive at once");
  EXPECT_TRUE(over.roots.empty());
}

}  // namespace
}  // namespace kb
