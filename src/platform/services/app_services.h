// Application services the game asks for: target frame rate, opening addresses, quitting,
// network reachability and which platform it runs on. Every address asked for is recorded;
// only allowed ones (see url_opener.h) reach the opener, which headless runs do not set.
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

  // The frame rate the app loop paces to: the target, or 60 when none is set.
  int effectiveFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : 60; }

  // Records the address and, when allowed, hands it to the opener; a refusal is logged.
  void openUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void setUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

  void quit();

  // Any kind of network connection. By default a non-loopback interface that is up; tests
  // and the offline mode of the ad network set their own test.
  bool internetReachable() const;
  void setReachability(std::function<bool()> test) { reachability_ = std::move(test); }

  RuntimePlatform platform() const { return platform_; }
  // Tests and ports may say otherwise.
  void setPlatform(RuntimePlatform p) { platform_ = p; }

 private:
  Engine& engine_;
  int targetFrameRate_ = -1;  // -1: the platform's default
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> opener_;
  std::function<bool()> reachability_;
  RuntimePlatform platform_;
};

}  // namespace kb
