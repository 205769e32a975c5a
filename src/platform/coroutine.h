#pragma once
// C++20 coroutines. The browser build's libc++ only has <experimental/coroutine>; this shim keeps
// the rest of the code on std:: names either way.
#if __has_include(<coroutine>) && !defined(PONDARA_EXPERIMENTAL_COROUTINE)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
