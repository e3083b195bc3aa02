// The session file, one JSON object a line:
//   {"format":"kerbside-session","version":1,"scene":"GamePlay","level":1,"autoplay":false}
//   {"frame":0,"kind":"key","key":4,"down":true}                  input events (input_recording),
//   {"frame":9,"kind":"pointer","x":640,"y":360,"button":0,"down":true}   presses on the interface too
//   {"frame":30,"kind":"focus","focused":false}
//   {"frame":0,"kind":"screen","width":1280,"height":720}        the drawing size
//   {"frameLengths":[0.016667,0.0171,...]}                         always the last line
// Event lines come in frame order; the frame-lengths line last, so a file cut short is noticed.
#include "app/session_recording.h"

#include "app/session_header_check.h"
#include "platform/checks/input_checks.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kb {

using nlohmann::json;

namespace {

constexpr const char* kFormat = "kerbside-session";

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
  e.frame = j["frame"].get<long>();
  int side = 0;
  if (j["kind"] == "focus") {
    if (!j.contains("focused") || !j["focused"].is_boolean())
      return why = "a focus event needs \"focused\"", std::nullopt;
    e.kind = AppEvent::Kind::Focus;
    e.focused = j["focused"].get<bool>();
    return e;
  }
  auto sideOk = [&](const char* key) {
    return j.contains(key) && j[key].is_number_integer() && checks::readInt32(j[key], side).empty() &&
           side > 0 && side <= 65536;
  };
  if (!sideOk("width") || !sideOk("height"))
    return why = "a screen event needs a whole \"width\" and \"height\" above 0", std::nullopt;
  e.kind = AppEvent::Kind::Screen;
  e.screen = {j["width"].get<int>(), j["height"].get<int>()};
  return e;
}

std::optional<SessionHeader> header(const json& j, std::string& why) {
  return checkedSessionHeader(j, kFormat, why);
}

std::optional<std::vector<float>> frameLengths(const json& j, std::string& why) {
  if (!j["frameLengths"].is_array()) return why = "\"frameLengths\" is not a list", std::nullopt;
  std::vector<float> out;
  for (const json& v : j["frameLengths"]) {
    const double s = v.is_number() ? v.get<double>() : -1.0;
    if (!(std::isfinite(s) && s > 0.0 && s < 60.0))
      return why = "frame " + std::to_string(out.size()) + " has length " + v.dump() +
                   " (want seconds above 0 and below 60)",
             std::nullopt;
    out.push_back(static_cast<float>(s));
  }
  return out;
}

void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

}  // namespace

std::string toJsonLines(const SessionRecording& s) {
  std::string out = nlohmann::ordered_json{{"format", kFormat},
                                           {"version", kSessionFormatVersion},
                                           {"scene", s.header.scene},
                                           {"level", s.header.level},
                                           {"autoplay", s.header.autoplay}}
                        .dump() +
                    "\n";
  // Both streams are in frame order; merge them so the file reads as the session went.
  std::size_t i = 0, a = 0;
  while (i < s.input.size() || a < s.app.size()) {
    if (a == s.app.size() || (i < s.input.size() && s.input[i].frame <= s.app[a].frame))
      out += toJsonLine(s.input[i++]) + "\n";
    else
      out += appLine(s.app[a++]) + "\n";
  }
  // Floats widen to doubles exactly and print so they read back bit for bit.
  json lengths = json::array();
  for (float dt : s.frameLengths) lengths.push_back(static_cast<double>(dt));
  out += json{{"frameLengths", lengths}}.dump() + "\n";
  return out;
}

std::optional<SessionRecording> parseSession(const std::string& text, std::string* error) {
  SessionRecording s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool haveHeader = false, haveLengths = false;
  long lastFrame = 0;
  int lastFrameLine = 0;
  auto bad = [&](const std::string& why) {
    fail(error, "line " + std::to_string(number) + ": " + why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (haveLengths) return bad("nothing may follow the frame lengths");
    if (!checks::checkJsonDepth(line, 4).empty()) return bad("nested too deeply for a session line");
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object()) return bad("not a JSON object (a damaged or cut-off line)");
    std::string why;
    if (!haveHeader) {
      auto h = header(j, why);
      if (!h) return bad(why);
      s.header = *h;
      haveHeader = true;
      continue;
    }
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
    if (frame < lastFrame)
      return bad("frame " + std::to_string(frame) + " comes after frame " +
                 std::to_string(lastFrame));
    lastFrame = frame;
    lastFrameLine = number;
    const bool appKind = j.contains("kind") && (j["kind"] == "focus" || j["kind"] == "screen");
    if (appKind) {
      auto e = appEvent(j, why);
      if (!e) return bad(why);
      s.app.push_back(*e);
    } else {
      auto e = fromJsonLine(line, &why);
      if (!e) return bad(why);
      s.input.push_back(std::move(*e));
    }
  }
  if (!haveHeader) return fail(error, "the file is empty"), std::nullopt;
  if (!haveLengths)
    return fail(error, "line " + std::to_string(number) +
                           ": the file ends without its frame lengths (cut short?)"),
           std::nullopt;
  if (lastFrameLine > 0 && lastFrame >= static_cast<long>(s.frameLengths.size()))
    return fail(error, "line " + std::to_string(lastFrameLine) + ": frame " +
                           std::to_string(lastFrame) + " is past the recording's " +
                           std::to_string(s.frameLengths.size()) + " frames"),
           std::nullopt;
  return s;
}

bool writeSession(const std::filesystem::path& file, const SessionRecording& session) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << toJsonLines(session);
  out.flush();
  return static_cast<bool>(out);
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
