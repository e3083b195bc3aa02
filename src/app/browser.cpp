/*
 * Connects the game to the web page around it by running small pieces of JavaScript; outside the
 * browser the same functions do nothing and return empty or false. The page's hooks on Module are
 * optional, so each is checked before it is called.
 */
#include "app/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kb::browser {

#ifdef __EMSCRIPTEN__

void firstFramePresented() {
  EM_ASM({
    if (Module.kbFirstFrame) Module.kbFirstFrame();
  });
}

void runEnded(int code) {
  EM_ASM(
      {
        if (Module.kbExit) Module.kbExit($0);
      },
      code);
}

void syncSaves() {
  EM_ASM({
    if (Module.kbSyncSaves) Module.kbSyncSaves();
  });
}

bool openUrl(const std::string& url) {
  return EM_ASM_INT(
             {
               try {
                 const opened = window.open(UTF8ToString($0), "_blank");
                 if (opened) opened.opener = null;
                 // A blocked pop-up gives null and an exception ends in the catch; both reach the
                 // caller as false.
                 return opened ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             url.c_str()) != 0;
}

std::string gpuName() {
  char name[256] = {};
  EM_ASM(
      {
        let text = "";
        try {
          const canvas = Module.canvas;
          const gl = canvas && (canvas.getContext("webgl2") || canvas.getContext("webgl"));
          const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
          if (info) text = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
        } catch (e) {
        }
        stringToUTF8(text, $0, $1);
      },
      name, static_cast<int>(sizeof name));
  // Stays empty if there is no context or extension. stringToUTF8 counts the closing zero in its
  // limit, so at most 255 bytes of text fit.
  return name;
}

void frameTime(double milliseconds) {
  EM_ASM(
      {
        Module.kbFrameMs = $0;
        Module.kbFrames = (Module.kbFrames || 0) + 1;
      },
      milliseconds);
}

#else

std::string gpuName() {
  return "";
}
void frameTime(double) {}
void firstFramePresented() {}
void runEnded(int) {}
void syncSaves() {}
bool openUrl(const std::string&) {
  return false;
}

#endif

}  // namespace kb::browser
