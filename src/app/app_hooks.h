// Where the window loop meets the interface and input services: the overlay the RenderSystem
// draws, and every SDL event for the input layer (the interface takes its presses from there).
#pragma once
#include <SDL_events.h>

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace kb {

class Engine;
class SdlInput;

struct AppHooks {
  // Sees every event, before the app's own handling (quit, resize, full screen, focus).
  std::function<void(const SDL_Event&)> input;
  // The feeder that translates them for the input service, and opens the game pads.
  std::shared_ptr<SdlInput> feeder;
};

// Gives the RenderSystem its overlay source (the interface's widgets).
void connectOverlay(Engine& engine);
AppHooks makeAppHooks(Engine& engine);
// Feeds the game's own view of the input (the back key) from the input layer.
void connectGameInput(Engine& engine);

}  // namespace kb
