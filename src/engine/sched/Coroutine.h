#pragma once
// The web toolchain's standard library only has the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sn::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sn::coro
#else
#include <experimental/coroutine>
namespace sn::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sn::coro
#endif
