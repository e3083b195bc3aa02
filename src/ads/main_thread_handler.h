// Network events come from the network's own thread; game state may only be touched on the main
// thread. mainThreadHandler turns a handler into one that copies its arguments, hands the call
// to the engine (run at the next frame's start) and runs it only while its target still exists.
#pragma once
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace kb {

template <class T, class Fn>
auto mainThreadHandler(Engine* engine, Ref<T> target, Fn fn) {
  return [engine, target, fn](auto&&... args) {
    engine->post(
        [target, fn, copied = std::make_tuple(std::decay_t<decltype(args)>(args)...)]() mutable {
          if (T* t = target.get()) std::apply([&](auto&... a) { fn(*t, a...); }, copied);
        });
  };
}

}  // namespace kb
