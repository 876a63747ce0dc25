/*
 * Sets simulated results beside the analytic ones of a play or an aggregation, and writes the
 * comparison as text or JSON. RunCheck tells the two kinds apart, has the file computed and
 * simulated, and writes only when that came to a normal end. Every report passes through
 * RequireFiniteValues before it can be written. Failures travel up as run failures until EndOf or
 * RunCheck turns them into a ProgramEnd, from which Check makes the exit code. CheckPlay and
 * CheckAggregation catch nothing, so a caller with results already at hand has to catch for
 * itself.
 */
#include "tool/check_command.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "aggregation/engine/aggregation_input.h"
#include "common/commodity.h"
#include "tool/input_files.h"
#include "tool/progress_line.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

// Runs body and gives back the failure that stopped it. When there was none, the default
// ProgramEnd stands for a normal end, which is what RunCheck tests before it writes.
template <class Body>
ProgramEnd EndOf(Body&& body) {
  return CatchRunFailure(body).value_or(ProgramEnd{});
}

// The first value of a check that is no finite number, by its row's label
// as the text table shows it ("simulated Cond. (B) std. dev."), and the
// commodity it belongs to.
class FiniteValues {
 public:
  // Once a label is stored, later rows are passed over, so the order of the calls decides which
  // value is named. Within a row the analytic value goes first, then the simulated one, then its
  // interval: a row whose simulated value and interval are both NaN is reported as "simulated".
  void Row(const std::string& label, const CheckedValue& v) {
    if (!first_.empty()) return;
    if (!std::isfinite(v.analytic))
      first_ = "analytic " + label;
    else if (!std::isfinite(v.simulated.value))
      first_ = "simulated " + label;
    else if (!std::isfinite(v.simulated.interval.low) || !std::isfinite(v.simulated.interval.high))
      first_ = "95 % interval of the simulated " + label;
  }
  void Potential(const std::string& name, const CheckedPotential& p) {
    Row(name + " probability", p.probability);
    Row(name + " mean", p.mean);
    Row(name + " std. dev.", p.sd);
    for (std::size_t j = 0; j < p.fractiles.size(); ++j) {
      // The fractiles and ReportedPercents run in parallel, so index j must mean the same fractile
      // in both.
      const int percent = ReportedPercents[j];
      // Percents below ten get a leading zero: 5 would give " F05" and 50 gives " F50".
      Row(name + (percent < 10 ? " F0" : " F") + std::to_string(percent), p.fractiles[j]);
    }
  }
  // Ends the check through FatalError at the first value that is not finite.
  void RequireFinite(int k) const {
    if (!first_.empty())
      FatalError("Non-finite " + first_ + " of " + std::string(CommodityNames[k]) + " in the Monte Carlo check");
  }

 private:
  // Empty means that every row so far was finite, so the text serves as the flag too.
  std::string first_;
};

void RequireFiniteValues(const CheckReport& report) {
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    // A fresh collector for each commodity, asked at the end of its turn, makes the error name the
    // first commodity in order that has such a value.
    FiniteValues values;
    values.Row("Cond. No. of Accum. mean", c.numMean);
    values.Row("Cond. No. of Accum. SD", c.numSD);
    values.Potential("Cond. (B)", c.conditional);
    values.Potential("Uncond", c.unconditional);
    values.RequireFinite(k);
  }
}

void RequireFiniteValues(const AggregationCheckReport& report) {
  for (int k = 0; k < CommodityCount; ++k) {
    const AggregationCommodityCheck& c = report.commodities[k];
    FiniteValues values;
    auto addCase = [&](const std::string& dependency, const DependencyCheck& dependencyCase) {
      values.Potential("Cond. (" + dependency + ")", dependencyCase.conditional);
      values.Potential("Uncond (" + dependency + ")", dependencyCase.unconditional);
    };
    addCase("D = 0", c.independent);
    addCase("D = 1", c.lockstep);
    // The blend is looked at only when the report says it was made; otherwise its values have no
    // part in the check.
    if (report.blended) addCase("blend", c.blend);
    values.RequireFinite(k);
  }
}

}  // namespace

void CheckPlay(const std::string& hostPath, const AssessedPlay& assessed, const CheckOptions& options,
               CheckReport& report) {
  // The report is filled before its values are judged, so a caller that catches the failure holds
  // a filled report that is not fit to be shown.
  CheckAssessedPlay(hostPath, assessed.Play, assessed.Results, options, report);
  RequireFiniteValues(report);
}

void CheckAggregation(const std::string& hostPath, const AggregatedControlFile& aggregated, const CheckOptions& options,
                      AggregationCheckReport& report) {
  CheckAggregatedComponents(hostPath, aggregated.Components, aggregated.DepAggregate, aggregated.IndepAggregate,
                            options, report);
  RequireFiniteValues(report);
}

ProgramEnd CheckPlayFile(const std::string& hostPath, const CheckOptions& options, CheckReport& report) {
  return EndOf([&] {
    AssessedPlay assessed;
    // 'N' is the answer the assess command gives too when --count-fractiles is not set.
    AssessPlayFile(hostPath, 'N', assessed);
    CheckPlay(hostPath, assessed, options, report);
  });
}

ProgramEnd CheckControlFile(const std::string& hostPath, const CheckOptions& options, AggregationCheckReport& report) {
  return EndOf([&] {
    AggregatedControlFile aggregated;
    // The analytic aggregation comes first, so a control file that is refused there costs no
    // simulated trials.
    AggregateControlFile(hostPath, aggregated);
    CheckAggregation(hostPath, aggregated, options, report);
  });
}

ProgramEnd RunCheck(const std::string& hostPath, const std::string& shownName, const CheckOptions& options, bool json,
                    std::ostream& out, CheckFindings& findings) {
  FileKind kind = FileKind::Unknown;
  // The kind is settled under its own catch, so a file of another kind ends here, before either
  // report is begun. Past this point a file that is not a control file is a play.
  const RunFailure refused = CatchRunFailure([&] {
    kind = RequireKind(hostPath, {FileKind::Play, FileKind::Control});
  });
  if (refused) return *refused;
  if (kind == FileKind::Control) {
    AggregationCheckReport report;
    ProgramEnd end = CheckControlFile(hostPath, options, report);
    // The name is set after the check, so shownName stands whatever the check itself left in the
    // field.
    report.fileName = shownName;
    findings.FlaggedCount = report.flaggedCount;
    if (end.kind == EndKind::Normal)
      json ? WriteAggregationCheckJson(out, report) : WriteAggregationCheckText(out, report);
    return end;
  }
  CheckReport report;
  ProgramEnd end = CheckPlayFile(hostPath, options, report);
  report.fileName = shownName;
  findings.FlaggedCount = report.flaggedCount;
  if (end.kind == EndKind::Normal) json ? WriteCheckJson(out, report) : WriteCheckText(out, report);
  return end;
}

CheckOptions ReadSimulationOptions(const SimulationTexts& texts, OptionValues& values) {
  // A typed --jobs starts at 1, so 0 can only mean that none was given, which stands for every
  // core.
  CheckOptions options{.jobs = 0};
  values.WholeNumber("--trials", texts.trials, 1, MaxTrials, options.trials);
  // The seed may be 0 and may use the full range of 64 bits, unlike the trials and jobs, which
  // start at 1.
  values.WholeNumber("--seed", texts.seed, 0, std::numeric_limits<std::uint64_t>::max(), options.seed);
  values.WholeNumber("--jobs", texts.jobs, 1, MaxJobs, options.jobs);
  return options;
}

void AddSimulationOptions(CLI::App& command, SimulationTexts& texts, const std::string& with, CLI::Option* needed) {
  // The options write into texts at parsing, so the caller must keep it alive until then. The
  // defaults named in these help lines are plain words and must be changed together with the
  // values they describe.
  CLI::Option* trials =
      command.add_option("--trials", texts.trials,
                         "Simulated trials" + with + ", 1 to " + std::to_string(MaxTrials) + " (default 100000)");
  CLI::Option* seed = command.add_option("--seed", texts.seed, "Seed of the random streams" + with + " (default 1)");
  CLI::Option* jobs = command.add_option(
      "--jobs,-j", texts.jobs,
      "Threads" + with + ", 1 to " + std::to_string(MaxJobs) + " (default: every core); the numbers do not change");
  trials->type_name("N");
  seed->type_name("S");
  jobs->type_name("J");
  if (needed)
    for (CLI::Option* option : {trials, seed, jobs}) option->needs(needed);
}

namespace {

struct CheckCommandOptions {
  std::string file;
  SimulationTexts simulation;
  std::optional<std::string> tolerance;
  std::string copula;  // "gaussian", or empty for the mixture
  bool json = false;
  bool failOnFlags = false;
};

// The trials to simulate in all: a play's once, a control file's for each
// case (independent and lockstep, and between them its own dependency).
std::int64_t TrialsInAll(const std::string& dosName, std::int64_t trials) {
  // The total serves only the progress line. With 100000 trials a play gives 100000, a control
  // file 200000, and one whose own dependency is checked as well 300000.
  if (KindOfFile(dosName) != FileKind::Control) return trials;
  std::int64_t cases = 2;
  // A failure is dropped here on purpose of the count alone: cases stays 2, and RunCheck reads the
  // file again and returns the end that is reported.
  CatchRunFailure([&] {
    AggregateRecord header;
    std::vector<std::string> components;
    ReadControlFile(dosName, header, components);
    if (BlendChecked(header.Dependency)) cases = 3;
  });
  return cases * trials;
}

// A play or an aggregation simulated beside its analytic results.
int Check(Streams& s, const CheckCommandOptions& options) {
  OptionValues values;
  CheckOptions check = ReadSimulationOptions(options.simulation, values);
  // HUGE_VAL as the upper bound leaves the percentage without a practical limit.
  values.Number("--tolerance", options.tolerance, 0, HUGE_VAL, "percent", check.tolerancePercent);
  if (values.Refused(s, "check")) return UsageError;
  // Without --copula the text is empty and the model keeps its default, the mixture. The parser
  // lets no other word through.
  if (options.copula == "gaussian") check.model = DependenceModel::GaussianCopula;
  const bool standardInput = options.file == StandardStreamName;
  // A file named as given is read as given (relative to the folder); standard input through its copy.
  const std::string input = standardInput ? InputDosName(s, options.file) : options.file;
  ProgressLine progress(s, "check");
  const std::int64_t inAll = TrialsInAll(input, check.trials);
  // Threads may add at the same moment, so adding and reading the new total is one atomic step.
  // Two blocks of 50000 out of 100000 see 50000 and 100000, never the same total twice, and just
  // one of them finds the work done.
  std::atomic<std::int64_t> simulated{0};
  // The callback refers to locals of this function, so check must not be used after it returns.
  check.trialsDone = [&](std::int64_t trials) {
    const std::int64_t done = simulated += trials;
    progress.Show([&] { return std::to_string(done) + " of " + std::to_string(inAll) + " trials simulated"; },
                  done == inAll);
  };
  CheckFindings findings;
  const ProgramEnd end =
      RunCheck(input, standardInput ? ShownInputName(input) : options.file, check, options.json, s.out, findings);
  // The report is already written here, so flagged fractiles change only the exit code, and only
  // with --fail-on-flags.
  if (end.kind == EndKind::Normal) return options.failOnFlags && findings.FlaggedCount > 0 ? Flagged : 0;
  ReportFailure(s, options.file, 0, end, AggregationMessageLength);
  // A run-time error passes on its own number, while every other end that is not normal becomes
  // Refused.
  return end.kind == EndKind::RuntimeError ? end.code : Refused;
}

}  // namespace

CommandWork AddCheckCommand(CLI::App& command) {
  // The returned work shares ownership of the options, because both parsing and the work itself
  // come after this function has returned.
  auto options = std::make_shared<CheckCommandOptions>();
  command.add_option("FILE", options->file, "A play data file or an aggregation control file")->required();
  // No option is named as needed, so these three can be typed on their own here.
  AddSimulationOptions(command, options->simulation, "", nullptr);
  command
      .add_option("--tolerance", options->tolerance,
                  "Percent of a fractile by which it may lie outside the simulated interval (default 5)")
      ->type_name("PERCENT");
  command
      .add_option("--copula", options->copula,
                  "Between the bounds, simulate the components through a Gaussian copula of correlation D "
                  "instead of the mixture (lockstep with probability D, else independent)")
      ->check(CLI::IsMember({"gaussian"}));
  command.add_flag("--json", options->json, "Print the comparison as JSON");
  command.add_flag("--fail-on-flags", options->failOnFlags,
                   "Exit with 20 when a fractile is flagged (the report is printed all the same)");
  return [options](Streams& s) { return Check(s, *options); };
}
