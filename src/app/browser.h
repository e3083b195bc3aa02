// What the game tells the web page it runs in (web/shell.html): its first frame is on screen,
// it has ended, its saves want flushing, an address to open. No-ops on the desktop.
#pragma once

#include <string>

#include "platform/core/build_target.h"

namespace kb {

inline constexpr bool kInBrowser = kWebBuild;

namespace browser {

// Where the page mounts the saves (IndexedDB, or memory where the browser refuses it).
inline constexpr const char* kDataDir = "/data";

void firstFramePresented();
// The run is over with this exit code (what the desktop process would return).
void runEnded(int code);
// Committed settings writes reach IndexedDB (the page coalesces the syncs).
void syncSaves();
// Opens an address in a new tab; false where the page refused it.
bool openUrl(const std::string& url);
// The page's GPU as WebGL's debug extension names it ("" where the browser hides it): the
// context's own renderer string says only "WebKit WebGL".
std::string gpuName();
// The game's own time in the last frame (its step and drawing, in milliseconds), which the
// page and its benchmark read as Module.kbFrameMs, with Module.kbFrames counting frames.
void frameTime(double milliseconds);

}  // namespace browser
}  // namespace kb
