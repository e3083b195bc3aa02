#include "platform/render/gl_driver_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace kb {

namespace {

// Mesa's drivers are one file under several names, in "dri" beside its GLX and EGL libraries
// (or in the first folder of LIBGL_DRIVERS_PATH); the software rasteriser's name is on every
// Mesa. The loader knows a file by its inode, so it matches whichever name the driver is
// opened by later.
std::string driverFile(void* vendor) {
  if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
    const std::string_view list = paths;
    return (std::filesystem::path(list.substr(0, list.find(':'))) / "swrast_dri.so").string();
  }
  link_map* map = nullptr;
  if (!vendor || dlinfo(vendor, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return (std::filesystem::path(map->l_name).parent_path() / "dri" / "swrast_dri.so").string();
}

}  // namespace

GlDriverPreload::GlDriverPreload(bool x11) {
  worker_ = std::thread([this, x11] {
    // The flags GL's own loaders use, so a later open of the same file finds it as it wants it.
    void* dispatch = dlopen(x11 ? "libGL.so.1" : "libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    void* vendor = dlopen(x11 ? "libGLX_mesa.so.0" : "libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    void* driver = nullptr;
    if (const std::string file = driverFile(vendor); !file.empty())
      driver = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    // Never closed: GL keeps its driver loaded for the life of the process, and so do we.
    for (void* h : {dispatch, vendor, driver})
      if (h) ++loaded_;
  });
}

GlDriverPreload::~GlDriverPreload() {
  wait();
}

int GlDriverPreload::wait() {
  if (worker_.joinable()) worker_.join();
  return loaded_;
}

}  // namespace kb
