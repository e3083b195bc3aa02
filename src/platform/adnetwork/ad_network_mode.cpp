/*
 * Translates modes to names and back through one table. Matching is exact, so "Slow" gives
 * nullopt, and a mode not in the table is named "?".
 */
#include "platform/adnetwork/ad_network_mode.h"

namespace kb {

namespace {
struct Named {
  const char* name;
  AdNetworkMode mode;
};
constexpr Named kModes[] = {{"fill", AdNetworkMode::Fill},
                            {"nofill", AdNetworkMode::NoFill},
                            {"offline", AdNetworkMode::Offline},
                            {"slow", AdNetworkMode::Slow},
                            {"flaky", AdNetworkMode::Flaky}};
}  // namespace

std::optional<AdNetworkMode> parseAdNetworkMode(const std::string& text) {
  for (const Named& n : kModes)
    if (text == n.name) return n.mode;
  return std::nullopt;
}

const char* adNetworkModeName(AdNetworkMode mode) {
  for (const Named& n : kModes)
    if (n.mode == mode) return n.name;
  return "?";
}

const char* adNetworkModeList() {
  // Written out separately from kModes, so a mode added there must be added here too.
  return "fill|nofill|offline|slow|flaky";
}

}  // namespace kb
