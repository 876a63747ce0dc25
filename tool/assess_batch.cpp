#include "tool/assess_batch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/trial_blocks.h"
#include "tool/command_support.h"
#include "tool/input_files.h"

namespace {

// Calls work(i) for every i below count, on at most jobs threads, each
// taking the next index when it is free. Each thread keeps the folder
// listings it reads while it works, so that a folder of thousands of plays is
// read once a thread, not once a name. A play's failures come back in its
// outcome; what else ends a work (memory that runs out) goes on in this thread.
void OnEveryIndex(std::size_t count, int jobs, const std::function<void(std::size_t)>& work) {
  ForEachTask(
      static_cast<std::int64_t>(count), jobs, [&](std::int64_t i) { work(static_cast<std::size_t>(i)); },
      [](const std::function<void()>& share) {
        const FolderListingsKept listings;
        share();
      });
}

// The batch's told state: plays finished and the last counter.
class BatchState {
 public:
  BatchState(int playCount, const BatchProgress& progress) : playCount_(playCount), progress_(progress) {}

  void Tell(int counter, bool playDone) {
    std::lock_guard<std::mutex> hold(lock_);
    if (playDone) ++done_;
    if (counter >= 0) counter_ = counter;
    if (progress_) progress_(done_, playCount_, counter_);
  }

 private:
  const int playCount_;
  const BatchProgress& progress_;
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

// A play data file begins with its tag; a file that does not is refused
// before anything is created, as the play program's shell refuses it.
void AssessOne(PlayRun& run, BatchState& state) {
  run.Outcome.Failure = CatchRunFailure([&] { RequireKind(run.Request.PlayFileName, {FileKind::Play}); });
  if (!run.Outcome.Failure) {
    PlayProgress progress(state);
    run.Outcome = AssessPlay(run.Request, progress);
  }
  state.Tell(-1, true);
}

struct FileKey {
  std::uint64_t device, inode;
  bool operator==(const FileKey&) const = default;
};
struct FileKeyHash {
  std::size_t operator()(const FileKey& key) const { return std::hash<std::uint64_t>()(key.device * 31 + key.inode); }
};

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> PlaysWritingOneFile(const std::vector<PlayRun>& runs, int jobs) {
  std::vector<std::array<OutputFile, 2>> outputs(runs.size());
  OnEveryIndex(runs.size(), jobs, [&](std::size_t i) {
    outputs[i] = {OutputFileOf(runs[i].Request.SummaryName), OutputFileOf(runs[i].Request.AggName)};
  });
  // Taken in order, each play that meets a path or a file an earlier play
  // writes is the next partner of the last play seen with it: so next[a] is
  // the first later play that shares a file with a.
  constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> next(runs.size(), None);
  std::unordered_map<std::string, std::size_t> lastByPath;
  std::unordered_map<FileKey, std::size_t, FileKeyHash> lastByFile;
  auto meet = [&next](std::size_t& last, std::size_t play) {
    if (last != play) next[last] = std::min(next[last], play);
    last = play;
  };
  for (std::size_t play = 0; play < runs.size(); ++play) {
    for (const OutputFile& file : outputs[play]) {
      if (!file.target.empty()) meet(lastByPath.try_emplace(file.target, play).first->second, play);
      if (file.exists) meet(lastByFile.try_emplace(FileKey{file.device, file.inode}, play).first->second, play);
    }
  }
  for (std::size_t a = 0; a < runs.size(); ++a)
    if (next[a] != None) return std::pair{a, next[a]};
  return std::nullopt;
}

void AssessBatch(std::vector<PlayRun>& runs, int jobs, const BatchProgress& progress) {
  BatchState state(static_cast<int>(runs.size()), progress);
  // The listings kept while the plays create their outputs stay true for
  // every name of the batch: no two plays write one file (PlaysWritingOneFile),
  // and a name that was missing is created under the spelling it was looked
  // up with, which the kept listing gives it too.
  OnEveryIndex(runs.size(), jobs, [&](std::size_t i) { AssessOne(runs[i], state); });
}
