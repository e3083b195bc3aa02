// Focus changes reach the game once per real change, in the order listeners were added.
#include "platform/services/app_lifecycle.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(AppLifecycle, ListenersHearRealFocusChangesOnly) {
  AppLifecycle app;
  std::vector<std::string> heard;
  const int first = app.onFocusChanged([&](bool f) { heard.push_back(f ? "a:on" : "a:off"); });
  int second = 0;
  second = app.onFocusChanged([&](bool f) {
    heard.push_back(f ? "b:on" : "b:off");
    if (f) app.removeFocusListener(second);  // removing itself while being called
  });
  EXPECT_TRUE(app.focused());
  app.setFocused(true);  // no change
  EXPECT_TRUE(heard.empty());
  app.setFocused(false);
  EXPECT_TRUE(app.paused());
  app.setFocused(false);
  app.setFocused(true);
  app.setFocused(false);
  app.removeFocusListener(first);
  app.setFocused(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:off", "b:off", "a:on", "b:on", "a:off"}));
}

}  // namespace
}  // namespace kb
