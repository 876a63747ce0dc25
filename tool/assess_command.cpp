// zirkatool assess: play data files assessed in a batch, each writing its
// .LIS and .AGG beside it, and every computed quantity as JSON.
#include <CLI/CLI.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/clock/host_clock.h"
#include "common/platform/files/dos_names.h"
#include "tool/assess_batch.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/run_json.h"
#include "tool/tool_commands.h"

namespace {

struct AssessOptions {
  std::vector<std::string> plays;
  bool countFractiles = false;
  std::string runNumber;
  std::optional<std::string> jobs;
  bool json = false;
};

// The progress line: plays done of all, the counter of the play that moved
// last; rewritten at most ten times a second, and at the last play.
BatchProgress ProgressLine(Streams& s) {
  if (!s.progressLine) return {};
  auto last = std::make_shared<std::chrono::steady_clock::time_point>();
  return [&s, last](int done, int count, int counter) {
    const auto now = std::chrono::steady_clock::now();
    if (done < count && now - *last < std::chrono::milliseconds(100)) return;
    *last = now;
    s.terminal << "\rzirkatool assess: " << done << " of " << count << " plays done, count fractiles " << counter
               << "\x1b[K" << std::flush;
  };
}

// A play data file begins with its tag; a file that does not is refused
// before anything is created, as the play program's shell refuses it.
void RefuseOtherKinds(std::vector<PlayRun>& runs) {
  for (PlayRun& run : runs)
    run.Outcome.Failure = CatchRunFailure([&] { RequireKind(run.Request.PlayFileName, {FileKind::Play}); });
}

// Two plays of one batch that would write the same outputs.
std::optional<std::string> SharedOutputs(const std::vector<PlayRun>& runs) {
  for (std::size_t a = 0; a < runs.size(); ++a)
    for (std::size_t b = a + 1; b < runs.size(); ++b)
      if (HostPath(runs[a].Request.SummaryName) == HostPath(runs[b].Request.SummaryName))
        return runs[a].FileName + " and " + runs[b].FileName + " would write the same output files";
  return std::nullopt;
}

int Assess(Streams& s, const AssessOptions& options) {
  int jobs = static_cast<int>(std::thread::hardware_concurrency());
  OptionValues values;
  values.WholeNumber("--jobs", options.jobs, 1, MaxJobs, jobs);
  if (values.Refused(s, "assess")) return UsageError;
  std::vector<PlayRun> runs;
  const ClockReading clock = HostClockNow();
  for (const std::string& play : options.plays) {
    PlayRun run{play, AssessmentRequestFor(CompletedDosName(play)), {}};
    run.Request.NumAccumChoice = options.countFractiles ? 'Y' : 'N';
    run.Request.RunNumber = options.runNumber;
    run.Request.Clock = clock;
    runs.push_back(std::move(run));
  }
  if (const std::optional<std::string> shared = SharedOutputs(runs)) {
    s.err << "zirkatool assess: " << *shared << '\n';
    return UsageError;
  }
  RefuseOtherKinds(runs);
  std::vector<PlayRun> toRun;
  std::vector<std::size_t> where;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (!runs[i].Outcome.Failure) {
      toRun.push_back(std::move(runs[i]));
      where.push_back(i);
    }
  AssessBatch(toRun, jobs, ProgressLine(s));
  for (std::size_t k = 0; k < toRun.size(); ++k) runs[where[k]] = std::move(toRun[k]);
  if (s.progressLine) s.terminal << "\r\x1b[K" << std::flush;
  ExitCode code;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const PlayRun& run : runs) {
    code.Add(run.Outcome.Failure);
    if (run.Outcome.Failure)
      ReportFailure(s, run.FileName, run.Outcome.FailedLine, *run.Outcome.Failure, PlayMessageLength);
    if (options.json) all.push_back(PlayRunJson(run));
  }
  if (options.json) s.out << all.dump(2) << '\n';
  return code.Value();
}

}  // namespace

CommandWork AddAssessCommand(CLI::App& command) {
  auto options = std::make_shared<AssessOptions>();
  command.add_option("PLAY.DAT", options->plays, "Play data files")->required();
  command.add_flag("--count-fractiles", options->countFractiles,
                   "Compute the fractiles of the number of accumulations (the Y answer)");
  command.add_option("--run", options->runNumber, "Run number printed in each report (10 characters)");
  command
      .add_option("--jobs,-j", options->jobs,
                  "Plays assessed at once, 1 to " + std::to_string(MaxJobs) + " (default: every core)")
      ->type_name("N");
  command.add_flag("--json", options->json, "Print every computed quantity as JSON on standard output");
  return [options](Streams& s) { return Assess(s, *options); };
}
