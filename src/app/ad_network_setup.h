// The test ad network of a run: its mode from --ads, its thread, what it draws, and the
// device's reachability, which follows the network's connectivity.
#pragma once

namespace kb {

class Engine;
struct Options;

void installAdNetwork(Engine& engine, const Options& options);

}  // namespace kb
