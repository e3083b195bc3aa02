/*
 * Checks which directory defaultDataDir() picks for different values of XDG_DATA_HOME and HOME.
 * Each table row is put into the environment by two ScopedEnv objects, whose destructors restore
 * it before the next row.
 */
#include "platform/settings/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace kb {
namespace {

// Sets or clears an environment variable for one scope and puts back the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv or unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // An empty optional means the variable was unset, which differs from set to an empty string.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not copied, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/p", "/data/xdg/kerbside"},
      {nullptr, "/home/p", "/home/p/.local/share/kerbside"},
      {"", "/home/p", "/home/p/.local/share/kerbside"},
      {"relative/dir", "/home/p", "/home/p/.local/share/kerbside"},  // ignored, as XDG says
      {nullptr, nullptr, "kerbside"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace kb
