// base::Bind(): binds a function or method to leading arguments and gives a
// base::Callback taking the remaining ones.
//
//   base::Bind(&Class::Method, receiver, args...)
//   base::Bind(&FreeFunction, args...)
//
// Bound arguments are copied into the callback's state. A receiver given as
// CefRefPtr, or as a raw pointer to a class with AddRef()/Release() (every
// CefBase object), is held by a counted reference until the last copy of
// the callback is destroyed; use base::Unretained() to opt out.
#ifndef CEF_INCLUDE_BASE_CEF_BIND_H_
#define CEF_INCLUDE_BASE_CEF_BIND_H_
#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/cef_bind_helpers.h"
#include "include/base/cef_callback.h"

namespace base {
namespace cef_internal {

template <typename... Ts>
struct TypeList {};

// Drops the first N types of a list.
template <size_t N, typename List, typename = void>
struct DropTypes {
  typedef List type;
};

template <size_t N, typename T, typename... Ts>
struct DropTypes<N, TypeList<T, Ts...>, typename std::enable_if<(N > 0)>::type> {
  typedef typename DropTypes<N - 1, TypeList<Ts...> >::type type;
};

template <typename R, typename List>
struct CallbackFor;

template <typename R, typename... Ts>
struct CallbackFor<R, TypeList<Ts...> > {
  typedef Callback<R(Ts...)> type;
};

// How a bound argument is stored.
template <typename T>
struct BoundStorage {
  typedef T type;
};

// How a receiver is stored: a raw pointer to a counted class becomes a
// counted reference.
template <typename T, bool = std::is_pointer<T>::value>
struct ReceiverStorage {
  typedef T type;
};

template <typename T>
struct ReceiverStorage<T, true> {
  typedef typename std::remove_pointer<T>::type Pointee;
  typedef typename std::conditional<IsRefCountedType<Pointee>::value, RefCountedReceiver<Pointee>, T>::type type;
};

template <typename T>
inline const T& Unwrap(const T& o) {
  return o;
}
template <typename T>
inline T* Unwrap(const UnretainedWrapper<T>& o) {
  return o.get();
}
template <typename T>
inline T* Unwrap(const OwnedWrapper<T>& o) {
  return o.get();
}
template <typename T>
inline T* Unwrap(const RefCountedReceiver<T>& o) {
  return o.get();
}
template <typename T>
inline const T& Unwrap(const ConstRefWrapper<T>& o) {
  return o.get();
}

// What CEF's Bind() refuses to compile, refused here too.
//
// A bound argument is a copy kept in the callback, so a function taking it by non-const
// reference would change that copy and never the caller's value.
template <typename P>
struct IsNonConstReference
    : std::integral_constant<bool,
                             std::is_lvalue_reference<P>::value &&
                                 !std::is_const<typename std::remove_reference<P>::type>::value> {};

template <typename List, typename Indexes>
struct AnyBoundNonConstReference;

template <typename... Params, size_t... I>
struct AnyBoundNonConstReference<TypeList<Params...>, std::index_sequence<I...> >
    : std::disjunction<IsNonConstReference<std::tuple_element_t<I, std::tuple<Params...> > >...> {};

template <typename List, size_t bound>
struct BindsNonConstReference;

template <typename... Params, size_t bound>
struct BindsNonConstReference<TypeList<Params...>, bound>
    : AnyBoundNonConstReference<TypeList<Params...>, std::make_index_sequence<bound> > {};

template <typename Functor, typename R, typename UnboundList, typename... Stored>
class BindState;

template <typename Functor, typename R, typename... Unbound, typename... Stored>
class BindState<Functor, R, TypeList<Unbound...>, Stored...> : public BindStateBase<R, Unbound...> {
 public:
  template <typename... A>
  explicit BindState(Functor functor, A&&... bound) : functor_(functor), bound_(std::forward<A>(bound)...) {}

  R Run(Unbound... args) const override {
    return RunWith(std::index_sequence_for<Stored...>(), std::forward<Unbound>(args)...);
  }

 private:
  template <size_t... I>
  R RunWith(std::index_sequence<I...>, Unbound... args) const {
    return std::invoke(functor_, Unwrap(std::get<I>(bound_))..., std::forward<Unbound>(args)...);
  }

  Functor functor_;
  std::tuple<Stored...> bound_;
};

}  // namespace cef_internal

// Free function.
template <typename R, typename... Params, typename... Args>
typename cef_internal::
    CallbackFor<R, typename cef_internal::DropTypes<sizeof...(Args), cef_internal::TypeList<Params...> >::type>::type
    Bind(R (*function)(Params...), Args&&... args) {
  static_assert(sizeof...(Args) <= sizeof...(Params), "too many bound arguments");
  static_assert(sizeof...(Params) <= 7, "CEF binds functions of at most 7 parameters");
  static_assert(!cef_internal::BindsNonConstReference<cef_internal::TypeList<Params...>, sizeof...(Args)>::value,
                "functions with non-const reference parameters cannot be bound");
  typedef typename cef_internal::DropTypes<sizeof...(Args), cef_internal::TypeList<Params...> >::type Unbound;
  typedef typename cef_internal::CallbackFor<R, Unbound>::type CallbackType;
  typedef cef_internal::BindState<R (*)(Params...), R, Unbound,
                                  typename cef_internal::BoundStorage<typename std::decay<Args>::type>::type...>
      State;
  return CallbackType(new State(function, std::forward<Args>(args)...));
}

namespace cef_internal {

template <typename Method, typename R, typename... Params, typename Receiver, typename... Args>
typename CallbackFor<R, typename DropTypes<sizeof...(Args), TypeList<Params...> >::type>::type
BindMethod(Method method, TypeList<Params...>, Receiver&& receiver, Args&&... args) {
  static_assert(sizeof...(Args) <= sizeof...(Params), "too many bound arguments");
  static_assert(sizeof...(Params) <= 7, "CEF binds functions of at most 7 parameters");
  static_assert(!std::is_array<typename std::remove_reference<Receiver>::type>::value,
                "the receiver of a method cannot be an array");
  static_assert(!BindsNonConstReference<TypeList<Params...>, sizeof...(Args)>::value,
                "methods with non-const reference parameters cannot be bound");
  typedef typename DropTypes<sizeof...(Args), TypeList<Params...> >::type Unbound;
  typedef typename CallbackFor<R, Unbound>::type CallbackType;
  typedef BindState<Method, R, Unbound, typename ReceiverStorage<typename std::decay<Receiver>::type>::type,
                    typename BoundStorage<typename std::decay<Args>::type>::type...>
      State;
  return CallbackType(new State(method, std::forward<Receiver>(receiver), std::forward<Args>(args)...));
}

}  // namespace cef_internal

// Method; the first bound argument is the receiver.
template <typename R, typename T, typename... Params, typename Receiver, typename... Args>
typename cef_internal::
    CallbackFor<R, typename cef_internal::DropTypes<sizeof...(Args), cef_internal::TypeList<Params...> >::type>::type
    Bind(R (T::*method)(Params...), Receiver&& receiver, Args&&... args) {
  return cef_internal::BindMethod<R (T::*)(Params...), R>(
      method, cef_internal::TypeList<Params...>(), std::forward<Receiver>(receiver), std::forward<Args>(args)...);
}

template <typename R, typename T, typename... Params, typename Receiver, typename... Args>
typename cef_internal::
    CallbackFor<R, typename cef_internal::DropTypes<sizeof...(Args), cef_internal::TypeList<Params...> >::type>::type
    Bind(R (T::*method)(Params...) const, Receiver&& receiver, Args&&... args) {
  return cef_internal::BindMethod<R (T::*)(Params...) const, R>(
      method, cef_internal::TypeList<Params...>(), std::forward<Receiver>(receiver), std::forward<Args>(args)...);
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_H_
