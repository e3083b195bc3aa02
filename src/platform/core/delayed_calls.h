// Operations of a component called by their registered name after a delay, once or repeatedly.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kb {

class Component;
class Log;
struct Time;

class DelayedCalls {
 public:
  // A rate of zero or less calls once.
  void add(Component& target, const std::string& operation, float delay, float rate);
  // An empty operation name cancels every call of the target.
  void cancel(const Component& target, const std::string& operation);
  bool pending(const Component& target, const std::string& operation) const;
  void runDue(const Time& time, Log& log);
  void clear() { calls_.clear(); }

 private:
  struct Call {
    std::weak_ptr<Component> target;
    const Component* raw = nullptr;
    std::string operation;
    double due = 0.0;
    float rate = -1.0f;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Call>> calls_;
  std::vector<std::shared_ptr<Call>> snapshot_;  // the due pass's view, kept for its space
  bool running_ = false;
  double now_ = 0.0;
};

}  // namespace kb
