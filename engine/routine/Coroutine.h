// The standard coroutine types under one name. Older standard libraries (the browser build's
// libc++) have them only in <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace gunsim::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace gunsim::coro
#else
#include <experimental/coroutine>
namespace gunsim::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace gunsim::coro
#endif
