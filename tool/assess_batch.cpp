/*
 * Spreads the plays of a batch over several threads that share one BatchState. Each worker takes
 * the next untaken play, writes the outcome into that play's own element and reports it, until
 * none is left. The vector must keep its size meanwhile, since workers hold pointers into it.
 */
#include "tool/assess_batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The batch's shared state: the next play to take and what has been told.
class BatchState {
 public:
  BatchState(std::vector<PlayRun>& runs, const BatchProgress& progress) : runs_(runs), progress_(progress) {}

  PlayRun* Next() {
    // The atomic increment gives each index to one worker only; past the end the index still
    // grows, but yields null.
    const std::size_t index = next_++;
    return index < runs_.size() ? &runs_[index] : nullptr;
  }
  void Tell(int counter, bool playDone) {
    std::lock_guard<std::mutex> hold(lock_);
    if (playDone) ++done_;
    if (counter >= 0) counter_ = counter;
    if (progress_) progress_(done_, static_cast<int>(runs_.size()), counter_);
  }

 private:
  std::vector<PlayRun>& runs_;
  const BatchProgress& progress_;
  std::atomic<std::size_t> next_{0};
  std::mutex lock_;
  int done_ = 0, counter_ = 0;
};

// One play's progress, passed on to the batch: only the counter matters here.
class PlayProgress : public AssessmentProgress {
 public:
  explicit PlayProgress(BatchState& state) : state_(state) {}
  void BeginAssessment(std::string_view) override {}
  void BeginCommodity(std::string_view) override {}
  void ShowCounter(int counter) override { state_.Tell(counter, false); }
  void EndCommodity() override {}
  void EndAssessment() override {}

 private:
  BatchState& state_;
};

void Work(BatchState& state) {
  PlayProgress progress(state);
  while (PlayRun* run = state.Next()) {
    run->Outcome = AssessPlay(run->Request, progress);
    state.Tell(-1, true);
  }
}

}  // namespace

void AssessBatch(std::vector<PlayRun>& runs, int jobs, const BatchProgress& progress) {
  BatchState state(runs, progress);
  // Eight jobs for three plays become 3 workers and zero jobs become 1; an empty batch also gets
  // 1, which finds nothing to do.
  const int workers = std::clamp(jobs, 1, std::max(1, static_cast<int>(runs.size())));
  std::vector<std::thread> threads;
  for (int w = 1; w < workers; ++w) threads.emplace_back(Work, std::ref(state));
  Work(state);
  for (std::thread& thread : threads) thread.join();
}
