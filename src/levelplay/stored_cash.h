// "Cash" as stored, read with damage caught, for the stores and the rewards alike.
#pragma once

namespace kb {

class Log;
class Settings;

// The stored cash, or 0 when it is damaged: below 0, or stored as a number with a fraction.
// A value beyond 32 bits already reads as 0 from the settings store.
int storedCash(const Settings& settings);

// The same, with one error line ("<who>: Cash holds ...") when the stored value is damaged.
// Call it once per showing (a store screen opening, a level's reward), storedCash() after that.
int readCash(const Settings& settings, Log& log, const char* who);

}  // namespace kb
