// Whether this build can start threads. The browser build runs on the page's one thread (a
// threaded page needs cross-origin isolation, which a phone on a local network does not get),
// so work that would go to a helper thread runs in the caller there.
#pragma once

#include <thread>

namespace gunsim {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// Helper threads a job may start beside the calling one: none where there are no threads.
inline unsigned helperThreads() {
  if constexpr (!kThreads) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 0;
}

}  // namespace gunsim
