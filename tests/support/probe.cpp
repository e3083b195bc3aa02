/*
 * Test components report to one list that lives as long as the program, so entries remain until a
 * caller clears it. callsOf filters that list in call order. Keeper holds one surviving copy
 * through the engine's instance slot.
 */
#include "support/probe.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"

namespace kb::test {

std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

std::vector<std::string> callsOf(const std::string& moment) {
  std::vector<std::string> out;
  // The dot before the suffix must match too: "able" does not pick "probe.enable". The length test
  // keeps that index in range.
  for (auto& c : calls())
    if (c.size() > moment.size() && c.compare(c.size() - moment.size(), moment.size(), moment) == 0 &&
        c[c.size() - moment.size() - 1] == '.')
      out.push_back(c);
  return out;
}

void Keeper::onCreate() {
  // A reference to the engine's own slot, so the assignment below is what later copies see.
  Ref<Keeper>& first = engine().instance<Keeper>();
  if (first && first.get() != this) {
    engine().destroy(gameObject());
    return;
  }
  first = Ref<Keeper>(this);
  engine().dontDestroyOnLoad(gameObject());
}

KB_COMPONENT(Probe) {
  t.field("label", &Probe::label)
      .field("target", &Probe::target)
      .field("partner", &Probe::partner)
      .field("items", &Probe::items)
      .field("counter", &Probe::counter)
      .field("speed", &Probe::speed)
      .field("clicked", &Probe::clicked)
      .op("Bump", &Probe::Bump)
      .op("Add", &Probe::Add)
      .op("SetLabel", &Probe::SetLabel);
}

KB_COMPONENT(Keeper) { t.field("visits", &Keeper::visits); }

}  // namespace kb::test
