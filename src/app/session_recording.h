// A recorded play session: the first scene and level, every input event (presses on the
// interface among them) and app event (focus, drawing size) with the frame it came before, and each frame's real length,
// so the session replays the same way headless. Stored as JSON lines (see session_recording.cpp).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input_recording.h"

namespace kb {

// Version 2 stores pointer and touch positions as fractions of the window (0..1 across and
// down), so a session replays at any window size; version 1 files (pixels of the recorded
// drawing size) are read and converted.
inline constexpr int kSessionFormatVersion = 2;

struct SessionHeader {
  std::string scene;      // the first scene loaded
  int level = 0;          // the stored level number at the start (0: none stored)
  bool autoplay = false;  // the game's own driver played (its steering is not input)
  friend bool operator==(const SessionHeader&, const SessionHeader&) = default;
};

// What the app hands to the game besides the input service's events. The drawing size is
// among them: presses are hit-tested against it.
struct AppEvent {
  enum class Kind { Focus, Screen };
  long frame = 0;  // delivered before this frame, counted from 0
  Kind kind = Kind::Focus;
  bool focused = true;                      // Focus
  glm::ivec2 screen{0};                     // Screen: the framebuffer size from this frame on
  friend bool operator==(const AppEvent&, const AppEvent&) = default;
};

// A press that landed on a control: which one (its scene path) and where on it (0..1 across and
// down). A replay on a screen that lays the control out elsewhere presses it there.
struct PressAnchor {
  long frame = 0;
  int pointer = 0;  // the interface's pointer id: 0 the mouse, 1 + finger id a touch
  std::string control;
  glm::vec2 at{0.5f};
  friend bool operator==(const PressAnchor&, const PressAnchor&) = default;
};

struct SessionRecording {
  SessionHeader header;
  InputRecording input;             // frames counted from 0; pointer and touch positions 0..1
  std::vector<AppEvent> app;        // in delivery order
  std::vector<float> frameLengths;  // seconds; one per frame played
  std::vector<PressAnchor> presses;  // in frame order
  friend bool operator==(const SessionRecording&, const SessionRecording&) = default;
};

// Pointer and touch positions of `input` divided by (or, with `toPixels`, times) a size.
void scalePositions(InputRecording& input, glm::vec2 by, bool toPixels);

std::string toJsonLines(const SessionRecording& session);
// The first bad line stops the read: *error names its number and what is wrong. A file with
// no frame-lengths line at its end is refused as truncated.
std::optional<SessionRecording> parseSession(const std::string& text, std::string* error = nullptr);

// Writes the recording as the whole of `file` (a regular file, not through a final symbolic
// link); false with the reason in `error` when any of it could not be written.
bool writeSession(const std::filesystem::path& file, const SessionRecording& session,
                  std::string* error = nullptr);
// *error starts with the file's name.
std::optional<SessionRecording> readSession(const std::filesystem::path& file,
                                            std::string* error = nullptr);

}  // namespace kb
