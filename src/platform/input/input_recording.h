// A played session's input: the events applied at each frame, written and read as JSON lines
// (one event per line, with its frame), so the session replays headless.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

namespace kb {

struct RecordedEvent {
  long frame = 0;  // counted from the start of the recording
  InputEvent event;
  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

using InputRecording = std::vector<RecordedEvent>;

std::string toJsonLine(const RecordedEvent& e);
// nullopt, with a reason in *error, for a line that is not a recorded event.
std::optional<RecordedEvent> fromJsonLine(const std::string& line, std::string* error = nullptr);

std::string toJsonLines(const InputRecording& events);
// Blank lines are skipped; the first bad line stops the read with its number in *error.
std::optional<InputRecording> fromJsonLines(const std::string& text, std::string* error = nullptr);

bool writeRecording(const std::filesystem::path& file, const InputRecording& events);
std::optional<InputRecording> readRecording(const std::filesystem::path& file,
                                            std::string* error = nullptr);

}  // namespace kb
