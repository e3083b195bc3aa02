// The session file, one JSON object a line:
//   {"format":"kerbside-session","version":2,"scene":"GamePlay","level":1,"autoplay":false}
//   {"frame":0,"kind":"key","key":4,"down":true}                  input events (input_recording),
//   {"frame":9,"kind":"pointer","x":0.5,"y":0.5,"button":0,"down":true}   presses on the interface
//                                      too, at fractions of the window (version 1: pixels)
//   {"frame":30,"kind":"focus","focused":false}
//   {"frame":0,"kind":"screen","width":1280,"height":720}        the drawing size
//   {"frame":9,"kind":"press","pointer":0,"control":"MenuCanvas/Play","at":[0.5,0.4]}
//                                      the control a press landed on, and where on it
//   {"frameLengths":[0.016667,0.0171,...]}                         always the last line
// Event lines come in frame order; the frame-lengths line last, so a file cut short is noticed.
#include "app/session_recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/session_header_check.h"
#include "platform/checks/input_checks.h"
#include "platform/checks/output_file.h"

namespace kb {

using nlohmann::json;

namespace {

// Goes into the header toJsonLines writes and into the header check parseSession runs, so writer
// and reader share one spelling.
constexpr const char* kFormat = "kerbside-session";

// The ordered object keeps "frame" and "kind" at the front of the line. Every kind other than
// Focus is written as a screen event, so a new AppEvent kind needs its own branch here and in
// appEvent.
std::string appLine(const AppEvent& e) {
  nlohmann::ordered_json j{{"frame", e.frame}};
  if (e.kind == AppEvent::Kind::Focus) {
    j["kind"] = "focus";
    j["focused"] = e.focused;
  } else {
    j["kind"] = "screen";
    j["width"] = e.screen.x;
    j["height"] = e.screen.y;
  }
  return j.dump();
}

// nullopt with the reason in why.
std::optional<AppEvent> appEvent(const json& j, std::string& why) {
  AppEvent e;
  // parseSession has already established that "frame" is a whole number of 0 or more. The other
  // keys are unchecked, and indexing a const json by a missing key is undefined, hence a
  // contains() before each first use.
  e.frame = j["frame"].get<long>();
  int side = 0;
  if (j["kind"] == "focus") {
    if (!j.contains("focused") || !j["focused"].is_boolean())
      return why = "a focus event needs \"focused\"", std::nullopt;
    e.kind = AppEvent::Kind::Focus;
    e.focused = j["focused"].get<bool>();
    return e;
  }
  // Both sides must be whole numbers from 1 to 65536: 0 and 65537 are refused. `side` only
  // receives the value for the range test; an empty string from readInt32 counts as success.
  auto sideOk = [&](const char* key) {
    return j.contains(key) && j[key].is_number_integer() && checks::readInt32(j[key], side).empty() &&
           side > 0 && side <= 65536;
  };
  if (!sideOk("width") || !sideOk("height"))
    return why = "a screen event needs a whole \"width\" and \"height\" above 0", std::nullopt;
  e.kind = AppEvent::Kind::Screen;
  // Reading as int cannot overflow here, because sideOk has bounded both values.
  e.screen = {j["width"].get<int>(), j["height"].get<int>()};
  return e;
}

std::string pressLine(const PressAnchor& p) {
  return nlohmann::ordered_json{{"frame", p.frame},
                                {"kind", "press"},
                                {"pointer", p.pointer},
                                {"control", p.control},
                                {"at", {p.at.x, p.at.y}}}
      .dump();
}

std::optional<PressAnchor> pressAnchor(const json& j, std::string& why) {
  PressAnchor p;
  p.frame = j["frame"].get<long>();
  // The shape is tested before any value is converted, and the order within the chain matters: the
  // size of "at" is known to be 2 before its elements are indexed.
  const bool ok = j.contains("pointer") && j["pointer"].is_number_integer() &&
                  j.contains("control") && j["control"].is_string() && j.contains("at") &&
                  j["at"].is_array() && j["at"].size() == 2 && j["at"][0].is_number() &&
                  j["at"][1].is_number();
  if (!ok) return why = "a press needs \"pointer\", \"control\" and \"at\": [x, y]", std::nullopt;
  // Checked conversions: a pointer id that fits, a control name of sane length, finite places.
  if (!checks::readInt32(j["pointer"], p.pointer).empty() || p.pointer < 0 ||
      !checks::readFloat(j["at"][0], p.at.x).empty() ||
      !checks::readFloat(j["at"][1], p.at.y).empty() ||
      j["control"].get<std::string>().size() > checks::kMaxNameBytes)
    return why = "a press needs a whole \"pointer\", a \"control\" name of at most " +
                 std::to_string(checks::kMaxNameBytes) + " bytes and finite \"at\"",
           std::nullopt;
  p.control = j["control"].get<std::string>();
  return p;
}

std::optional<SessionHeader> header(const json& j, std::string& why, int& version) {
  return checkedSessionHeader(j, kFormat, why, version);
}

// Converts the closing line's list, refusing it whole at the first bad entry. An empty list passes
// and gives a recording of no frames.
std::optional<std::vector<float>> frameLengths(const json& j, std::string& why) {
  if (!j["frameLengths"].is_array()) return why = "\"frameLengths\" is not a list", std::nullopt;
  std::vector<float> out;
  for (const json& v : j["frameLengths"]) {
    // A non-number becomes -1 and so fails the same range test as a bad length. The bounds are
    // exclusive: 0 and 60 are refused, 59.9 passes. out.size() in the message is the index of the
    // failing frame, counted from 0.
    const double s = v.is_number() ? v.get<double>() : -1.0;
    if (!(std::isfinite(s) && s > 0.0 && s < 60.0))
      return why = "frame " + std::to_string(out.size()) + " has length " + v.dump() +
                   " (want seconds above 0 and below 60)",
             std::nullopt;
    out.push_back(static_cast<float>(s));
  }
  return out;
}

// Callers may pass a null `error` when they do not want the reason.
void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

}  // namespace

void scalePositions(InputRecording& input, glm::vec2 by, bool toPixels) {
  // A size without area leaves the positions as they are, which also keeps the division below from
  // dividing by zero.
  if (by.x <= 0.0f || by.y <= 0.0f) return;
  for (RecordedEvent& r : input) {
    if (r.event.kind != InputEvent::Kind::Pointer && r.event.kind != InputEvent::Kind::Touch)
      continue;
    // Works on each axis separately: (640, 360) divided by (1280, 720) gives (0.5, 0.5), and
    // multiplying by the same size gives the pixels back.
    r.event.position = toPixels ? r.event.position * by : r.event.position / by;
  }
}

std::string toJsonLines(const SessionRecording& s) {
  std::string out = nlohmann::ordered_json{{"format", kFormat},
                                           {"version", kSessionFormatVersion},
                                           {"scene", s.header.scene},
                                           {"level", s.header.level},
                                           {"autoplay", s.header.autoplay}}
                        .dump() +
                    "\n";
  // The streams are in frame order; merge them so the file reads as the session went (at one
  // frame: input, then app events, then presses).
  std::vector<std::pair<long, std::string>> lines;
  lines.reserve(s.input.size() + s.app.size() + s.presses.size());
  for (const auto& e : s.input) lines.emplace_back(e.frame, toJsonLine(e));
  for (const auto& e : s.app) lines.emplace_back(e.frame, appLine(e));
  for (const auto& p : s.presses) lines.emplace_back(p.frame, pressLine(p));
  // The sort has to be stable: events of one frame keep the order they were appended in, both
  // within a stream and between streams. A key and a press at frame 9 with a screen event at frame
  // 0 come out as screen, key, press.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [frame, line] : lines) out += line + "\n";
  // Floats widen to doubles exactly and print so they read back bit for bit.
  json lengths = json::array();
  for (float dt : s.frameLengths) lengths.push_back(static_cast<double>(dt));
  out += json{{"frameLengths", lengths}}.dump() + "\n";
  return out;
}

// Reads line by line through three stages: the header, then events, then the frame lengths. Checks
// that need the whole file, such as events lying within the recorded frames, wait until the loop
// has ended.
std::optional<SessionRecording> parseSession(const std::string& text, std::string* error) {
  SessionRecording s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool haveHeader = false, haveLengths = false;
  int version = kSessionFormatVersion;
  glm::vec2 screen{0.0f};  // version 1: the drawing size its pixel positions are in
  long lastFrame = 0;
  int lastFrameLine = 0;
  // Returns nullopt itself, so a caller can report and leave in one statement; the line number is
  // the one current at the call.
  auto bad = [&](const std::string& why) {
    fail(error, "line " + std::to_string(number) + ": " + why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // Blank lines are skipped but still counted, so reported numbers match the file. As this comes
    // before the haveLengths test, blank lines may follow the frame lengths.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (haveLengths) return bad("nothing may follow the frame lengths");
    // Runs on the raw text, before the parser builds anything from it. The lines written here nest
    // two deep at most: an object holding a list.
    if (!checks::checkJsonDepth(line, 4).empty()) return bad("nested too deeply for a session line");
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and is refused by the next test.
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return bad("not a JSON object (a damaged or cut-off line)");
    std::string why;
    if (!haveHeader) {
      auto h = header(j, why, version);
      if (!h) return bad(why);
      s.header = *h;
      haveHeader = true;
      continue;
    }
    // Tested before "frame" is required, because the lengths line carries none.
    if (j.contains("frameLengths")) {
      auto lengths = frameLengths(j, why);
      if (!lengths) return bad(why);
      s.frameLengths = std::move(*lengths);
      haveLengths = true;
      continue;
    }
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 0)
      return bad("no whole-number \"frame\" of 0 or more");
    const long frame = j["frame"].get<long>();
    // Equal frames are allowed, since several events can precede one frame: 9, 9, 12 passes and
    // 12, 9 is refused.
    if (frame < lastFrame)
      return bad("frame " + std::to_string(frame) + " comes after frame " +
                 std::to_string(lastFrame));
    lastFrame = frame;
    lastFrameLine = number;
    // Only the kinds focus, screen and press are handled in this file; whatever else the line
    // holds goes to fromJsonLine, which judges it.
    const bool appKind = j.contains("kind") && (j["kind"] == "focus" || j["kind"] == "screen");
    if (j.contains("kind") && j["kind"] == "press") {
      auto p = pressAnchor(j, why);
      if (!p) return bad(why);
      s.presses.push_back(*p);
    } else if (appKind) {
      auto e = appEvent(j, why);
      if (!e) return bad(why);
      // Kept in file order, so a version 1 position is divided by the latest screen size on a line
      // above it.
      if (e->kind == AppEvent::Kind::Screen) screen = glm::vec2(e->screen);
      s.app.push_back(*e);
    } else {
      auto e = fromJsonLine(line, &why);
      if (!e) return bad(why);
      // Keys and axes are left out because scalePositions would not touch them, and they need no
      // screen size. After a 1280x720 screen line, a version 1 pointer at (640, 360) is stored as
      // (0.5, 0.5). With no size yet, scalePositions would leave pixels in place of fractions, so
      // the line is refused instead.
      if (version == 1 && e->event.kind != InputEvent::Kind::Key &&
          e->event.kind != InputEvent::Kind::Axis) {
        if (screen.x <= 0.0f) return bad("a pointer position before any screen size (version 1)");
        InputRecording one{*e};
        scalePositions(one, screen, false);
        e = one.front();
      }
      s.input.push_back(std::move(*e));
    }
  }
  if (!haveHeader) return fail(error, "the file is empty"), std::nullopt;
  if (!haveLengths)
    return fail(error, "line " + std::to_string(number) +
                           ": the file ends without its frame lengths (cut short?)"),
           std::nullopt;
  // Frames never decrease, so checking the last event covers them all. With 3 lengths the valid
  // frames are 0 to 2, and an event at frame 3 is refused. lastFrameLine stays 0 when there were
  // no events, which lets a recording with neither events nor frames through.
  if (lastFrameLine > 0 && lastFrame >= static_cast<long>(s.frameLengths.size()))
    return fail(error, "line " + std::to_string(lastFrameLine) + ": frame " +
                           std::to_string(lastFrame) + " is past the recording's " +
                           std::to_string(s.frameLengths.size()) + " frames"),
           std::nullopt;
  return s;
}

bool writeSession(const std::filesystem::path& file, const SessionRecording& session,
                  std::string* error) {
  std::string why;
  if (checks::writeWholeFile(file, toJsonLines(session), why)) return true;
  if (error) *error = why;
  return false;
}

std::optional<SessionRecording> readSession(const std::filesystem::path& file, std::string* error) {
  const std::string label = checks::printable(file.string(), checks::kMaxPathBytes);
  std::string why;
  const std::optional<std::string> text = checks::readTextFile(file, why);
  if (!text) return fail(error, label + ": " + why), std::nullopt;
  auto session = parseSession(*text, &why);
  if (!session) fail(error, label + ": " + why);
  return session;
}

}  // namespace kb
