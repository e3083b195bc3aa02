// The application's life as the game sees it: whether the window has focus (a phone app in
// the foreground) and listeners told when that changes, so the game can pause and go silent.
// The app loop reports window focus here; headless runs stay focused.
#pragma once
#include <functional>
#include <map>

namespace kb {

class AppLifecycle {
 public:
  using FocusListener = std::function<void(bool focused)>;

  bool focused() const { return focused_; }
  // Paused while the app is in the background (the window lost focus).
  bool paused() const { return !focused_; }

  // Calls the listeners, in the order they were added, when the focus really changes.
  // Ignored while the focus is held.
  void setFocused(bool focused);
  // Keeps the app focused whatever the window reports: the game's own driver plays on when its
  // window is covered, as a run with a time limit must.
  void holdFocus() {
    setFocused(true);
    held_ = true;
  }

  // Returns an id for removeFocusListener; a listener may remove itself while called.
  int onFocusChanged(FocusListener listener);
  void removeFocusListener(int id);

 private:
  bool focused_ = true;
  bool held_ = false;
  int nextId_ = 1;
  std::map<int, FocusListener> listeners_;
};

}  // namespace kb
