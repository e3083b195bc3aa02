// The saved advertising consent: "ConsentSet" = 1 consent given, anything else (or no key) none.
#pragma once

namespace kb {

class Settings;

inline constexpr const char* kConsentSetKey = "ConsentSet";

// Writes 1 only where no answer is stored, so the player's own answer is never overwritten.
void storeConsentIfUnanswered(Settings& store);

}  // namespace kb
