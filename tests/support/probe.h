// Components for the core tests: a probe that records its lifecycle calls, and friends.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/signal.h"

namespace kb::test {

// Every probe appends "name.moment" to one shared list.
std::vector<std::string>& calls();
std::vector<std::string> callsOf(const std::string& moment);

class Probe : public Component {
 public:
  std::string label = "probe";
  Ref<GameObject> target;
  Ref<Probe> partner;
  std::vector<Ref<GameObject>> items;
  int counter = 0;
  float speed = 1.0f;
  Signal clicked;

  void onCreate() override { record("create"); }
  void onEnable() override { record("enable"); }
  void onDisable() override { record("disable"); }
  void onStart() override { record("start"); }
  void update() override { record("update"); }
  void lateUpdate() override { record("late"); }
  void fixedUpdate() override { record("fixed"); }
  void onDestroy() override { record("destroy"); }

  void Bump() { counter++; }
  void Add(int n) { counter += n; }
  void SetLabel(std::string s) { label = std::move(s); }

 private:
  void record(const std::string& moment) { calls().push_back(label + "." + moment); }
};

// Keeps one copy across scene loads; a later copy removes itself.
class Keeper : public Component {
 public:
  int visits = 0;
  void onCreate() override;
};

}  // namespace kb::test
