// base::Callback: a copyable handle to a function with bound arguments,
// made by base::Bind(). Copies share one reference-counted state, which
// holds the bound arguments until the last copy is gone.
#ifndef CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#define CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#pragma once

#include <type_traits>
#include <utility>

#include "include/base/cef_callback_forward.h"
#include "include/base/cef_ref_counted.h"

namespace base {
namespace cef_internal {

// The shared state of a callback with unbound parameters |Args|.
template <typename R, typename... Args>
class BindStateBase : public RefCountedThreadSafe<BindStateBase<R, Args...> > {
 public:
  virtual R Run(Args... args) const = 0;

 protected:
  BindStateBase() = default;
  virtual ~BindStateBase() = default;

 private:
  friend class RefCountedThreadSafe<BindStateBase<R, Args...> >;
};

}  // namespace cef_internal

template <typename R, typename... Args>
class Callback<R(Args...)> {
 public:
  typedef R RunType(Args...);
  typedef cef_internal::BindStateBase<R, Args...> StateType;

  Callback() = default;
  explicit Callback(StateType* state) : state_(state) {}

  bool is_null() const { return state_.get() == nullptr; }
  void Reset() { state_ = nullptr; }

  // True when both refer to the same bound state.
  bool Equals(const Callback& other) const { return state_.get() == other.state_.get(); }

  // Running a null callback does nothing (and gives R() when R is not void).
  R Run(Args... args) const {
    if (!state_) {
      if constexpr (std::is_void<R>::value)
        return;
      else
        return R();
    }
    return state_->Run(std::forward<Args>(args)...);
  }

 private:
  scoped_refptr<StateType> state_;
};

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_CALLBACK_H_
