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
  if (const auto shared = PlaysWritingOneFile(runs, jobs)) {
    s.err << "zirkatool assess: " << runs[shared->first].FileName << " and " << runs[shared->second].FileName
          << " would write the same output files\n";
    return UsageError;
  }
  AssessBatch(runs, jobs, ProgressLine(s));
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
