/*
 * Shares numbered tasks out to threads and runs blocks of random trials on top of that. An atomic
 * counter hands out the indices, so which thread gets a block varies; each block therefore builds
 * its own generator from seed and block number.
 */
#include "montecarlo/trial_blocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

Generator BlockGenerator(std::uint64_t seed, std::int64_t block) {
  return Generator(seed, static_cast<std::uint64_t>(block));
}

double Uniform(Generator& g) { return (static_cast<double>(g() >> 11) + 0.5) * 0x1.0p-53; }

void ForEachTask(std::int64_t count, int jobs, const std::function<void(std::int64_t i)>& work,
                 const std::function<void(const std::function<void()>& share)>& around) {
  std::atomic<std::int64_t> next{0};
  // The exception of the first task that failed (memory that runs out, a guard's FatalError).
  std::mutex failedMutex;
  std::exception_ptr failed;
  const std::function<void()> share = [&] {
    for (std::int64_t i; (i = next++) < count;) work(i);
  };
  auto worker = [&] {
    try {
      if (around)
        around(share);
      else
        share();
    } catch (...) {
      // Every share loop ends at its next claim; tasks already running still finish.
      next = count;
      const std::lock_guard<std::mutex> lock(failedMutex);
      if (!failed) failed = std::current_exception();
    }
  };
  // With 8 jobs and 3 tasks this gives 3, the calling thread and two helpers.
  const int threads = static_cast<int>(std::clamp<std::int64_t>(jobs, 1, std::max<std::int64_t>(count, 1)));
  std::vector<std::thread> helpers;
  for (int j = 1; j < threads; ++j) helpers.emplace_back(worker);
  worker();
  // The helpers use this function's locals, so all must end before it rethrows.
  for (std::thread& helper : helpers) helper.join();
  if (failed) std::rethrow_exception(failed);
}

void ForEachBlock(std::int64_t trials, std::uint64_t seed, int jobs,
                  const std::function<void(Generator& g, std::int64_t first, std::int64_t last)>& simulate,
                  const TrialsDone& done) {
  // Rounded up: 10000 trials make 3 blocks, the last with 1808.
  const std::int64_t blocks = (std::max<std::int64_t>(trials, 0) + BlockTrials - 1) / BlockTrials;
  ForEachTask(blocks, jobs, [&](std::int64_t b) {
    Generator g = BlockGenerator(seed, b);
    const std::int64_t first = b * BlockTrials, last = std::min(trials, (b + 1) * BlockTrials);
    simulate(g, first, last);
    // May run on several threads at once, so done must allow concurrent calls.
    if (done) done(last - first);
  });
}

int JobsFor(int requested) {
  if (requested > 0) return requested;
  // hardware_concurrency may return 0 when the number is unknown.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
