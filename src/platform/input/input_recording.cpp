/*
 * Turns recorded input events into JSON lines and back. Writing runs from the file through the
 * list to one line per event, and reading takes the same path. Each line is checked for shape and
 * range before an event is built from it. A reader returns a whole recording or nullopt, and the
 * reason travels up through an optional error string, to which the list adds the line number and
 * the file reader adds the path.
 */
#include "platform/input/input_recording.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/checks/input_checks.h"

namespace kb {

using nlohmann::json;

namespace {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  // The switch covers all five phases, so only a value outside the enum gets here.
  return "began";
}

// Compares against phaseName, so both directions share one set of spellings. A new phase has to
// join this list as well as that switch, or its lines are written but refused on reading.
std::optional<TouchPhase> phaseFromName(const std::string& s) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                       TouchPhase::Ended, TouchPhase::Canceled})
    if (s == phaseName(p)) return p;
  return std::nullopt;
}

// The error string is optional, so null is accepted. Callers join this to their result with a
// comma: the reason is stored first, then nullopt is returned.
void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

}  // namespace

std::string toJsonLine(const RecordedEvent& r) {
  const InputEvent& e = r.event;
  json j{{"frame", r.frame}};
  switch (e.kind) {
    case InputEvent::Kind::Key:
      j["kind"] = "key";
      // The key is stored as its number, so renumbering KeyCode would change what existing
      // recordings mean.
      j["key"] = keyIndex(e.key);
      j["down"] = e.down;
      break;
    case InputEvent::Kind::Pointer:
      j["kind"] = "pointer";
      j["x"] = e.position.x;
      j["y"] = e.position.y;
      j["button"] = e.button;
      j["down"] = e.down;
      break;
    case InputEvent::Kind::Touch:
      j["kind"] = "touch";
      j["id"] = e.touchId;
      j["x"] = e.position.x;
      j["y"] = e.position.y;
      j["phase"] = phaseName(e.phase);
      break;
    case InputEvent::Kind::Axis:
      j["kind"] = "axis";
      j["axis"] = e.axis;
      // An event that gives the axis back is written as an explicit null, because fromJsonLine
      // refuses an axis event without "value".
      j["value"] = e.value ? json(*e.value) : json(nullptr);
      break;
  }
  // dump() without an indent stays on one line and escapes newlines inside strings, which the
  // one-event-per-line format depends on.
  return j.dump();
}

namespace {

// Whole numbers within [lo, hi] and finite float coordinates; a recording cannot smuggle a key
// code, button or touch id past its range, nor a position that is not a number.
bool intIn(const json& j, const char* key, int lo, int hi, int& out) {
  // The key must be found first, because operator[] on a const json needs an existing key. The
  // check functions answer with an empty message on success.
  return j.contains(key) && checks::readInt32(j[key], out).empty() && out >= lo && out <= hi;
}
bool finite(const json& j, const char* key, float& out) {
  return j.contains(key) && checks::readFloat(j[key], out).empty();
}

}  // namespace

std::optional<RecordedEvent> fromJsonLine(const std::string& line, std::string* error) {
  // Runs on the raw text, so deep nesting is refused before the parser has to build it. An event
  // is a flat object and stays well within 4.
  if (!checks::checkJsonDepth(line, 4).empty())
    return fail(error, "nested too deeply for an event"), std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next check.
  const json j = json::parse(line, nullptr, false);
  if (!j.is_object()) return fail(error, "not a JSON object"), std::nullopt;
  if (!j.contains("frame") || !j["frame"].is_number_integer())
    return fail(error, "no whole-number \"frame\""), std::nullopt;
  if (!j.contains("kind") || !j["kind"].is_string())
    return fail(error, "no \"kind\""), std::nullopt;
  // These two test only presence and type; intIn and finite test the range afterwards, so a
  // missing field and a bad value can get different messages.
  auto number = [&](const char* key) { return j.contains(key) && j[key].is_number(); };
  auto flag = [&](const char* key) { return j.contains(key) && j[key].is_boolean(); };

  RecordedEvent r;
  r.frame = j["frame"].get<long>();
  const std::string kind = j["kind"].get<std::string>();
  int code = 0;
  glm::vec2 at{0.0f};
  if (kind == "key") {
    if (!number("key") || !flag("down"))
      return fail(error, "a key event needs \"key\" and \"down\""), std::nullopt;
    // Mouse2 is the highest code, so 325 passes and 326 is refused; a key numbered above it needs
    // this bound raised. The message quotes at most 40 characters of the bad value.
    if (!intIn(j, "key", 0, keyIndex(KeyCode::Mouse2), code))
      return fail(error, "the key code " + j["key"].dump().substr(0, 40) + " is not a key"),
             std::nullopt;
    r.event = InputEvent::keyEvent(static_cast<KeyCode>(code), j["down"].get<bool>());
  } else if (kind == "pointer") {
    if (!number("x") || !number("y") || !number("button") || !flag("down"))
      return fail(error, "a pointer event needs \"x\", \"y\", \"button\" and \"down\""),
             std::nullopt;
    if (!intIn(j, "button", -1, 2, code) || !finite(j, "x", at.x) || !finite(j, "y", at.y))
      return fail(error, "a pointer event needs finite \"x\", \"y\" and a \"button\" from -1 to 2"),
             std::nullopt;
    r.event = InputEvent::pointerEvent(at, code, j["down"].get<bool>());
  } else if (kind == "touch") {
    const auto phase = j.contains("phase") && j["phase"].is_string()
                           ? phaseFromName(j["phase"].get<std::string>())
                           : std::nullopt;
    if (!number("id") || !number("x") || !number("y") || !phase)
      return fail(error, "a touch event needs \"id\", \"x\", \"y\" and a known \"phase\""),
             std::nullopt;
    if (!intIn(j, "id", 0, std::numeric_limits<int>::max() - 1, code) || !finite(j, "x", at.x) ||
        !finite(j, "y", at.y))
      return fail(error, "a touch event needs a whole \"id\" of 0 or more and finite \"x\", \"y\""),
             std::nullopt;
    r.event = InputEvent::touchEvent(code, at, *phase);
  } else if (kind == "axis") {
    if (!j.contains("axis") || !j["axis"].is_string() || !j.contains("value") ||
        !(j["value"].is_number() || j["value"].is_null()))
      return fail(error, "an axis event needs \"axis\" and a number or null \"value\""),
             std::nullopt;
    // Stays empty for a null "value", which makes the event one that clears the override instead
    // of setting it to 0.
    std::optional<float> value;
    float v = 0.0f;
    if (j["value"].is_number()) {
      if (!finite(j, "value", v)) return fail(error, "an axis value must be finite"), std::nullopt;
      value = v;
    }
    if (j["axis"].get<std::string>().size() > checks::kMaxNameBytes)
      return fail(error, "the axis name is too long"), std::nullopt;
    r.event = InputEvent::axisEvent(j["axis"].get<std::string>(), value);
  } else {
    return fail(error, "unknown kind " + checks::quoted(kind)), std::nullopt;
  }
  return r;
}

std::string toJsonLines(const InputRecording& events) {
  std::string out;
  for (const RecordedEvent& e : events) out += toJsonLine(e) + "\n";
  return out;
}

std::optional<InputRecording> fromJsonLines(const std::string& text, std::string* error) {
  InputRecording out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why;
    auto e = fromJsonLine(line, &why);
    // The events read so far are dropped, so a caller never replays half a recording.
    if (!e) return fail(error, "line " + std::to_string(number) + ": " + why), std::nullopt;
    out.push_back(std::move(*e));
  }
  return out;
}

// Replaces the contents of an existing file. If the file cannot be opened, the stream stays
// failed, the write does nothing and the result is false.
bool writeRecording(const std::filesystem::path& file, const InputRecording& events) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << toJsonLines(events);
  return static_cast<bool>(out);
}

std::optional<InputRecording> readRecording(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(error, file.string() + ": cannot be read"), std::nullopt;
  std::ostringstream text;
  // An empty file leaves the text empty, and that reads as a recording with no events, not as an
  // error.
  text << in.rdbuf();
  std::string why;
  auto events = fromJsonLines(text.str(), &why);
  if (!events) fail(error, file.string() + ": " + why);
  return events;
}

}  // namespace kb
