#include "platform/services/app_services.h"

#include "platform/core/engine.h"

namespace kb {

namespace {
RuntimePlatform buildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsDesktop;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXDesktop;
#else
  return RuntimePlatform::LinuxDesktop;
#endif
}
}  // namespace

AppServices::AppServices(Engine& engine) : engine_(engine), platform_(buildPlatform()) {}

void AppServices::openUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (opener_) opener_(url);
}

void AppServices::quit() { engine_.requestQuit(); }

}  // namespace kb
