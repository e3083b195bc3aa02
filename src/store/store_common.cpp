/*
 * Cash and ownership rules over the saved settings, plus small helpers for display objects.
 * Ownership always goes through one key builder, so reading, granting and the one-time migration
 * agree on the names. Cash changes read the stored amount, compute the new one and write it back.
 */
#include "store/store_common.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "frontend/main_menu_controller.h"
#include "levelplay/stored_cash.h"
#include "platform/checks/input_checks.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

void menuClick(Engine& engine) {
  if (MainMenuController* menu = MainMenuController::instance(engine).get()) menu->buttonClick();
}

std::string ownedKey(Shelf shelf, int index) {
  switch (shelf) {
    case Shelf::Models:
      return modelUnlockedKey(index);
    case Shelf::Items:
      return itemOwnedKey(index);
    case Shelf::Cars:
      // Cars leave the switch and take the key returned below it.
      break;
  }
  return buyItemKey(index);
}

bool isOwned(Settings& settings, Log& log, Shelf shelf, int index) {
  const std::string key = ownedKey(shelf, index);
  const int v = settings.getInt(key);
  if (v != 0 && v != 1) {
    log.error("store: " + key + " holds " + std::to_string(v) +
              ", not 0 or 1; treated as not owned");
    return false;
  }
  return v == 1;
}

void setOwned(Settings& settings, Shelf shelf, int index) {
  settings.setInt(ownedKey(shelf, index), 1);
}

void splitOwnership(Settings& settings, Log& log) {
  // The mark keeps this to one run. Repeated later, it would hand out a model and an item for
  // every car bought since.
  if (settings.getInt(keys::OwnershipSplit) == 1) return;
  SettingsBatch batch(settings);
  int kept = 0;
  for (int i = 0; i < kSplitIndices; ++i) {
    if (settings.getInt(buyItemKey(i)) != 1) continue;
    setOwned(settings, Shelf::Models, i);
    setOwned(settings, Shelf::Items, i);
    ++kept;
  }
  // Written even when nothing was copied, or the first car purchase on a new store would count as
  // a shared one.
  settings.setInt(keys::OwnershipSplit, 1);
  if (kept > 0)
    log.plain("store: " + std::to_string(kept) +
              " purchases of the shared BuyItem_ keys are kept as models and items too");
}

int storedIndex(Settings& settings, Log& log, const char* key, int count) {
  const int v = settings.getInt(key);
  if (v < 0 || v >= count) {
    log.error(std::string("store: ") + key + " holds " + std::to_string(v) + ", outside 0 … " +
              std::to_string(count - 1) + "; nothing is chosen");
    return -1;
  }
  return v;
}

bool spendCash(Settings& settings, int price) {
  const int cash = storedCash(settings);
  // A negative price is refused too, because subtracting it would add cash.
  if (price < 0 || cash < price) return false;
  settings.setInt(keys::Cash, cash - price);
  return true;
}

int addCash(Settings& settings, int amount) {
  // Summed in 64 bits so that 2147483647 + 1000 cannot overflow before it is clamped back to
  // 2147483647.
  const long long sum = static_cast<long long>(storedCash(settings)) + amount;
  const int v = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
  settings.setInt(keys::Cash, v);
  return v;
}

std::string cashText(int cash) {
  return "$ " + std::to_string(cash);
}

bool parsePrice(const std::string& text, int& out) {
  if (text.empty()) return false;
  // Refuses "-5", " 5" and "$ 5" before any number is parsed.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const std::optional<int> v = checks::parseNumber<int>(text);
  if (!v) return false;
  // Written only on success, so a refused label leaves the caller's value as it was.
  out = *v;
  return true;
}

}  // namespace kb
