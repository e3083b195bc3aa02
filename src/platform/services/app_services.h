// Application services the game asks for: target frame rate, opening addresses, quitting, and
// which platform it runs on. Headless, opening an address only records the request.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kb {

class Engine;

enum class RuntimePlatform { LinuxDesktop, WindowsDesktop, OSXDesktop, Android, IPhone };

class AppServices {
 public:
  explicit AppServices(Engine& engine);

  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Hands the address to the platform's opener (none yet: the request is kept).
  void openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void setUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

  void quit();

  RuntimePlatform platform() const { return platform_; }
  // Tests and ports may say otherwise.
  void setPlatform(RuntimePlatform p) { platform_ = p; }

 private:
  Engine& engine_;
  int targetFrameRate_ = -1;  // -1: the platform's default
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> opener_;
  RuntimePlatform platform_;
};

}  // namespace kb
