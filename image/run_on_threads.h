// One piece of work on several threads at once, the calling thread among them.
#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Calls helper() on up to count - 1 new threads and work() on the calling one, then waits
// for them all. The work takes its parts from a shared counter until none is left, so a
// thread the system refuses is no failure: fewer threads get the parts done all the same.
template <typename Helper, typename Work>
void RunOnThreads(unsigned count, const Helper& helper, const Work& work) {
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(helper);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& thread : helpers) thread.join();
}

template <typename Work>
void RunOnThreads(unsigned count, const Work& work) {
  RunOnThreads(count, work, work);
}
