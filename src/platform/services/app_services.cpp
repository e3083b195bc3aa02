/*
 * Answers the game's requests to the system, with replaceable callbacks for opening addresses and
 * testing the network. The platform is fixed at compile time unless setPlatform changes it.
 */
#include "platform/services/app_services.h"

#include "platform/core/engine.h"
#include "platform/services/network_reachability.h"
#include "platform/services/url_opener.h"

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
  // Recorded before the test, so refused addresses appear in the list too.
  openedUrls_.push_back(url);
  if (!urlAllowed(url)) {
    engine_.log().plain("refused to open \"" + url +
                        "\": only http, https and market addresses are opened");
    return;
  }
  if (opener_) opener_(url);
}

bool AppServices::internetReachable() const {
  // A test that was set replaces the interface scan entirely.
  return reachability_ ? reachability_() : nonLoopbackInterfaceUp();
}

void AppServices::quit() {
  engine_.requestQuit();
}

}  // namespace kb
