// zirkatool assess: play data files assessed in a batch, each writing its
// .LIS and .AGG beside it, and every computed quantity as JSON.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/clock/host_clock.h"
#include "common/platform/files/dos_names.h"
#include "montecarlo/trial_blocks.h"
#include "tool/assess_batch.h"
#include "tool/option_values.h"
#include "tool/progress_line.h"
#include "tool/run_json.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

// The parser fills these fields in and Assess reads them later. The job count stays text, so a
// missing --jobs can be told from one that does not fit.
struct AssessOptions {
  std::vector<std::string> plays;
  bool countFractiles = false;
  std::string runNumber;
  std::optional<std::string> jobs;
  bool json = false;
};

// The progress line: plays done of all, the counter of the play that moved last.
BatchProgress PlaysDone(ProgressLine& line) {
  // The function returned holds line by reference, so the ProgressLine must outlive every call the
  // batch makes to it.
  return [&line](int done, int count, int counter) {
    line.Show(
        [&] {
          return std::to_string(done) + " of " + std::to_string(count) + " plays done, count fractiles " +
                 std::to_string(counter);
        },
        done == count);
  };
}

int Assess(Streams& s, const AssessOptions& options) {
  int jobs = JobsFor(0);
  OptionValues values;
  values.WholeNumber("--jobs", options.jobs, 1, MaxJobs, jobs);
  values.TextOfAtMost("--run", options.runNumber, decltype(AssessmentRequest::RunNumber)::MaxLength);
  // Both texts are judged before this one question, so a usage error ends the command before any
  // play file is touched.
  if (values.Refused(s, "assess")) return UsageError;
  if (const std::optional<std::string> refusal =
          StandardInputRefusal(options.plays, false, "a play's .LIS and .AGG are written beside its play data file")) {
    s.err << "zirkatool assess: " << *refusal << '\n';
    return UsageError;
  }
  std::vector<PlayRun> runs;
  // The clock is read once, before the loop, so every play of the batch carries the same time
  // however long the batch runs.
  const ClockReading clock = HostClockNow();
  for (const std::string& play : options.plays) {
    // FileName keeps the name as typed for the messages, while the request is built from the
    // completed name.
    PlayRun run{play, AssessmentRequestFor(CompletedDosName(play)), {}};
    run.Request.NumAccumChoice = options.countFractiles ? 'Y' : 'N';
    run.Request.RunNumber = options.runNumber;
    run.Request.Clock = clock;
    runs.push_back(std::move(run));
  }
  // This must come before AssessBatch, which counts on no two plays writing one file. For the
  // names A, B, A the pair is {0, 2}, so the message names the first and the third play and
  // nothing is assessed.
  if (const auto shared = PlaysWritingOneFile(runs, jobs)) {
    s.err << "zirkatool assess: " << runs[shared->first].FileName << " and " << runs[shared->second].FileName
          << " would write the same output files\n";
    return UsageError;
  }
  {
    // The block ends the life of the progress line before failures and JSON are written below.
    ProgressLine line(s, "assess");
    AssessBatch(runs, jobs, PlaysDone(line));
  }
  ExitCode code;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  // The outcomes are read only after the whole batch has ended, in the order of the command line,
  // so neither the messages nor the JSON depend on which play finished first.
  for (const PlayRun& run : runs) {
    code.Add(run.Outcome.Failure);
    if (run.Outcome.Failure)
      ReportFailure(s, run.FileName, run.Outcome.FailedLine, *run.Outcome.Failure, PlayMessageLength);
    // A play that failed gets its entry too, so the array keeps one element for each play, in the
    // order given.
    if (options.json) all.push_back(PlayRunJson(run));
  }
  if (options.json) s.out << all.dump(2) << '\n';
  return code.Value();
}

}  // namespace

CommandWork AddAssessCommand(CLI::App& command) {
  // CLI11 writes into these fields when it parses, after this function has returned. The copy of
  // the pointer in the returned work keeps them alive until then.
  auto options = std::make_shared<AssessOptions>();
  command.add_option("PLAY.DAT", options->plays, "Play data files")->required();
  command.add_flag("--count-fractiles", options->countFractiles,
                   "Compute the fractiles of the number of accumulations (the Y answer)");
  command.add_option("--run", options->runNumber, "Run number printed in each report (at most 10 characters)");
  command
      .add_option("--jobs,-j", options->jobs,
                  "Plays assessed at once, 1 to " + std::to_string(MaxJobs) + " (default: every core)")
      ->type_name("N");
  command.add_flag("--json", options->json, "Print every computed quantity as JSON on standard output");
  return [options](Streams& s) { return Assess(s, *options); };
}
