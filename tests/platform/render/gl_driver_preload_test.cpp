// The GL driver preload loads the very file a window's GL then uses: a wrong guess would cost
// the start-up a second driver instead of saving one.
#include "platform/render/gl_driver_preload.h"

#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/window.h"

namespace kb {
namespace {

int driverFilesLoaded() {
  int count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "_dri.so") == 0)
          ++*static_cast<int*>(data);
        return 0;
      },
      &count);
  return count;
}

TEST(GlDriverPreloadDeathTest, TheWindowFindsTheDriverAlreadyLoaded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a process of its own, so no earlier test has loaded a driver.
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlDriverPreload preload(false);
        const int loaded = preload.wait();
        const int before = driverFilesLoaded();
        WindowOptions options;
        options.hidden = true;
        Window window(options);
        const int after = driverFilesLoaded();
        std::fprintf(stderr, "preloaded %d files; driver files %d before the window, %d after\n",
                     loaded, before, after);
        std::exit(loaded == 3 && before == 1 && after == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "preloaded 3 files; driver files 1 before the window, 1 after");
}

}  // namespace
}  // namespace kb
