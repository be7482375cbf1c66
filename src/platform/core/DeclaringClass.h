#pragma once
// DeclaringClass(&T::f) names, in an unevaluated context, the class that declares the member f
// that T has (T itself or the base it inherits f from): the engine asks it of a behaviour's or a
// system's callbacks to call only those that a class overrides.

namespace engine::detail {

template <class C, class R>
C DeclaringClass(R C::*);

}  // namespace engine::detail
