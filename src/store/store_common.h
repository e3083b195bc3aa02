// What the three store screens share: showing objects, the click of the menu, ownership read
// from each store's own keys, and cash that never goes below zero.
#pragma once
#include <string>

#include "platform/core/ref.h"

namespace kb {

class Engine;
class GameObject;
class Log;
class Settings;

void setShown(const Ref<GameObject>& object, bool shown);

// The main menu's click sound, when a main menu is running.
void menuClick(Engine& engine);

// The three stores each keep their own ownership keys: a purchase in one owns only that thing.
enum class Shelf { Cars, Models, Items };

// "BuyItem_<n>" for a car, "ModelUnlocked_<n>" for a model, "ItemOwned_<n>" for an item.
std::string ownedKey(Shelf shelf, int index);

// The shelf's key for index reads 1. Any value but 0 or 1 is damage: an error line, and not owned.
bool isOwned(Settings& settings, Log& log, Shelf shelf, int index);
void setOwned(Settings& settings, Shelf shelf, int index);

// Stores from before the split kept one "BuyItem_<n>" for all three shelves. The first time a
// store screen opens on such a store, every "BuyItem_<n>" = 1 also grants the model and the item
// of index n, so nothing a player had is lost; "Ownership_Split" then marks the store as split.
// Every store screen calls this before it reads or writes ownership.
void splitOwnership(Settings& settings, Log& log);
inline constexpr int kSplitIndices = 64;  // indices the split looks at; the shelves hold fewer

// A stored index ("EquipedItem", "EquipeItem") checked against the number of choices; an
// out-of-range value gives one error line naming the key and reads as -1 (nothing chosen).
int storedIndex(Settings& settings, Log& log, const char* key, int count);

// Takes the price from "Cash" when the cash covers it; false (and nothing written) otherwise.
bool spendCash(Settings& settings, int price);

// "Cash" plus an amount, held at the largest integer instead of wrapping round.
int addCash(Settings& settings, int amount);

// How the stores show an amount of cash: "$ 4200".
std::string cashText(int cash);

// A price label's text as a plain decimal integer (digits only, no sign or spaces); false
// when it is anything else or does not fit.
bool parsePrice(const std::string& text, int& out);

}  // namespace kb
