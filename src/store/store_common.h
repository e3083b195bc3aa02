// What the three store screens share: showing objects, the click of the menu, ownership read
// from the shared "BuyItem_" keys, and cash that never goes below zero.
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
void menuClick();

// "BuyItem_<index>" reads 1. Any value but 0 or 1 is damage: an error line, and not owned.
bool isOwned(Settings& settings, Log& log, int index);

// A stored index ("EquipedItem", "EquipeItem") checked against the number of choices; an
// out-of-range value gives one error line naming the key and reads as -1 (nothing chosen).
int storedIndex(Settings& settings, Log& log, const char* key, int count);

// Takes the price from "Cash" when the cash covers it; false (and nothing written) otherwise.
bool spendCash(Settings& settings, int price);

// "Cash" plus an amount, held at the largest integer instead of wrapping round.
int addCash(Settings& settings, int amount);

// A price label's text as a plain decimal integer (digits only, no sign or spaces); false
// when it is anything else or does not fit.
bool parsePrice(const std::string& text, int& out);

}  // namespace kb
