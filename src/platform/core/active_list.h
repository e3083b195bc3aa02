// The components of one kind that are active and enabled, in the order they became so. A list
// may change while it is walked (a hook enables, disables or destroys something): removals take
// effect at once (the slot is skipped), additions join after the walk, and the list keeps its
// capacity, so a steady frame walks it without allocating.
#pragma once
#include <cstddef>
#include <vector>

namespace kb {

class Component;

class ActiveList {
 public:
  void add(Component* c);
  void remove(Component* c);
  bool contains(const Component* c) const;
  std::size_t size() const { return items_.size() - holes_ + added_.size(); }
  bool empty() const { return size() == 0; }

  // Every member, pending additions too, for code that calls no hooks.
  template <class F>
  void forEachListed(F&& fn) const {
    for (Component* c : items_)
      if (c) fn(c);
    for (Component* c : added_) fn(c);
  }

  template <class F>
  void forEach(F&& fn) {
    ++walking_;
    // Additions wait in added_, so the length is fixed for this walk.
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = items_[i]) fn(c);
    if (--walking_ == 0) settle();
  }

  // As forEach; a member for which fn returns false leaves the list.
  template <class F>
  void forEachPruning(F&& fn) {
    ++walking_;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = items_[i];
      // fn may have removed c (a slot already empty) or another member.
      if (c && !fn(c) && items_[i] == c) {
        items_[i] = nullptr;
        ++holes_;
      }
    }
    if (--walking_ == 0) settle();
  }

 private:
  void settle();

  std::vector<Component*> items_;
  std::vector<Component*> added_;
  std::size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace kb
