// Which build this is: the desktop's, or the web's (WebAssembly in a browser page). The one
// place that asks the compiler; the platform's differences are named after what they mean
// (kThreadsAvailable, kGlEs, kInBrowser) and follow from it.
#pragma once

namespace kb {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWebBuild = true;
#else
inline constexpr bool kWebBuild = false;
#endif

}  // namespace kb
