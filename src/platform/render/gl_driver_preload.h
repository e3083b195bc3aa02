// Opening a window with OpenGL loads the system's GL driver. With Mesa that is one large
// library with LLVM behind it, about 30 ms of loading and linking on the thread that opens the
// window. A preload loads the same files on a worker thread while the game starts, and the
// window then finds them already loaded. The driver GL picks is unchanged. Where the files are
// not there (another vendor's GL), the preload loads nothing.
#pragma once

#include <thread>

namespace kb {

class GlDriverPreload {
 public:
  // Starts loading on a worker thread: GLX's libraries where there is an X display
  // (`x11`), EGL's otherwise, and Mesa's driver file either way.
  explicit GlDriverPreload(bool x11);
  // Waits for the worker. What it loaded stays loaded, as GL's own driver does.
  ~GlDriverPreload();
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  // Waits for the worker to finish. Returns how many files it loaded (0 where none was found).
  int wait();

 private:
  int loaded_ = 0;
  std::thread worker_;
};

}  // namespace kb
