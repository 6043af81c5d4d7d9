#pragma once
// A result delegate of a platform class: an ordered, add-only list of handlers,
// invoked over a snapshot (a handler added during a call runs from the next call on).
// Each delegate carries the "Class.field" name that its unsubscribed warning prints.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/Statics.h"

namespace sdk {

template <class... A>
class Delegate {
 public:
  using Fn = std::function<void(const A&...)>;

  explicit Delegate(std::string name) : name_(std::move(name)) {
    resetId_ = statics::Add([this] { fns_.clear(); });
  }
  ~Delegate() { statics::Remove(resetId_); }
  Delegate(const Delegate&) = delete;
  Delegate& operator=(const Delegate&) = delete;

  const std::string& name() const { return name_; }

  // Adds a handler after the others; an empty function is ignored.
  void Add(Fn fn) {
    if (fn) fns_.push_back(std::make_shared<const Fn>(std::move(fn)));
  }
  Delegate& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }

  bool empty() const { return fns_.empty(); }
  std::size_t size() const { return fns_.size(); }

  void Invoke(const A&... args) const {
    const auto snapshot = fns_;
    for (const auto& fn : snapshot) (*fn)(args...);
  }
  void operator()(const A&... args) const { Invoke(args...); }

 private:
  std::string name_;
  std::vector<std::shared_ptr<const Fn>> fns_;
  int resetId_ = 0;
};

}  // namespace sdk
