// Plugs a sound output into the engine: SDL's audio output for play, the headless device
// otherwise.
#pragma once

namespace kb {

class Engine;

// With real = true and no usable sound device the game carries on silent (one log line).
void installAudio(Engine& engine, bool real);

}  // namespace kb
