// Checked references to scene objects and components: a destroyed target reads as "no longer exists".
#pragma once
#include <memory>
#include <type_traits>

namespace kb {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // The object must already be owned by a shared_ptr, or shared_from_this throws. The cast is
  // needed because that call may return a pointer to a base class.
  Ref(T* raw) {
    if (raw) ptr_ = std::static_pointer_cast<T>(raw->shared_from_this());
  }
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.weak()) {}

  // The lock ends with this expression, so the returned pointer does not keep the target alive.
  T* get() const { return ptr_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool exists() const { return !ptr_.expired(); }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

  // Two references whose targets are gone compare equal, as both read as null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace kb
