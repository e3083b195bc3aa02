// Every class of the level play is registered with its fields and operations, as the scene
// files and `kerbside components` see them.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Runs the built program and returns what it prints. If it cannot be started the result is empty,
// and the test then reports each expected line as missing. KERBSIDE_BINARY must be a string
// literal, because it is joined to the argument at compile time.
std::string componentsListing() {
  std::string out;
  FILE* p = popen(KERBSIDE_BINARY " components", "r");
  if (!p) return out;
  // The buffer is not null-terminated, so exactly the number of bytes read is appended; a read of
  // zero ends the loop.
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(Registration, ComponentsListsTheLevelPlayClasses) {
  // The program runs once for all the lines. Each is looked for anywhere in the listing, so
  // neither order nor the owning component is checked.
  const std::string listing = componentsListing();
  for (const char* line :
       {"component gameManager", "field AllLevelsData: array of LevelsData", "field HitIndicator: array of Toggle",
        "operation OpenUrl(string)", "operation MissionCompleted() [timed routine]", "operation Retry()",
        "record LevelsData", "field IfLevelConsistTime: bool", "component CheckTriggers", "field IsCollide: bool",
        "component MissionController", "field MissionNum: int", "operation OnMissionStart()",
        "component CutSceneDuringLevel", "operation Swithing() [timed routine]", "component stateMachineBehavior",
        "component StoryOfGame", "field Level_10: string", "component TextTyper", "field objective_text: string",
        "component AdsManager", "operation showAd(int)", "enum adLocation", "RewardedVideo = 11",
        "component SceneLoader", "operation LoadLevel(string)", "component CarController", "component Animator"})
    EXPECT_NE(listing.find(line), std::string::npos) << line;
}

}  // namespace
