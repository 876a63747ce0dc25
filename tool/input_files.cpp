/*
 * Tells a file's kind by comparing its first line with known tags, and ends a command whose file
 * is of a kind it does not take, with a message put together from the kinds' names. It also loads
 * the inputs that are computed from: a play file is read and assessed; a control file is read, its
 * components are tried for reading, then read and aggregated. Each step fills the caller's struct
 * for the next one, so the order of the calls matters.
 */
#include "tool/input_files.h"

#include <algorithm>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "common/constants.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_input.h"

namespace {

// Each kind's tag, and its name in messages.
struct KindOfTag {
  FileKind Kind;
  std::string_view Tag;
  std::string_view Name;
};
constexpr KindOfTag Kinds[] = {
    {FileKind::Play, PlayFileTag, "play data file"},
    {FileKind::Control, ControlFileTag, "control file"},
    {FileKind::AggregationData, AggFileTag, "aggregation data file"},
};
// Longer than every tag, so that a line equals a tag only when it is the tag.
constexpr std::size_t TagLineLength = 20;

std::string_view NameOf(FileKind kind) {
  for (const KindOfTag& k : Kinds)
    if (k.Kind == kind) return k.Name;
  return "file";
}

// "a play data file or control file", "an aggregation data file".
std::string KindsText(std::initializer_list<FileKind> kinds) {
  std::string text;
  std::size_t i = 0;
  for (FileKind kind : kinds) {
    // Three kinds get nothing, ", " and " or " in turn: at i = 2, i + 1 equals the size, which
    // gives "a play data file, control file or aggregation data file".
    text += i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ";
    text += NameOf(kind);
    ++i;
  }
  // One article serves the whole list, so the first name alone decides it; front() needs a list of
  // at least one kind.
  return (text.front() == 'a' ? "an " : "a ") + text;
}

}  // namespace

std::optional<FileKind> KindOfFile(const std::string& dosName) {
  TextReader file;
  if (!file.TryOpen(dosName)) return std::nullopt;
  const std::string line = file.ReadLine(TagLineLength);
  file.Close();
  for (const KindOfTag& k : Kinds)
    if (line == k.Tag) return k.Kind;
  return FileKind::Unknown;
}

FileKind RequireKind(const std::string& dosName, std::initializer_list<FileKind> taken) {
  const std::optional<FileKind> kind = KindOfFile(dosName);
  if (!kind) return FileKind::Unknown;
  if (std::find(taken.begin(), taken.end(), *kind) != taken.end()) return *kind;
  if (*kind == FileKind::Unknown)
    FatalError("Not " + KindsText({FileKind::Play, FileKind::Control, FileKind::AggregationData}));
  std::string found = KindsText({*kind});
  // The text starts with "a" or "an", so a capital in its first place is enough to begin the
  // sentence.
  found[0] = 'A';
  FatalError(found + ", not " + KindsText(taken));
}

void RequireReadableComponents(const std::vector<std::string>& componentNames) {
  for (const std::string& name : componentNames) {
    if (IsReservedDosName(name)) return;
    if (FileReadable(name)) continue;
    if (!StampOf(name).exists) return;
    // Reached only by a name that exists but is not readable: the opening is made for the failure
    // it reports.
    TextReader file;
    file.Open(name);
  }
}

void AssessPlayFile(const std::string& fileName, char numAccumChoice, AssessedPlay& assessed) {
  ReadPlayFile(fileName, assessed.Entered);
  assessed.Play = assessed.Entered;
  SilentProgress progress;
  AssessPlayInput(assessed.Play, fileName, numAccumChoice, assessed.Results, progress);
}

void AggregateControlFile(const std::string& fileName, AggregatedControlFile& aggregated) {
  AggregateRecord& dep = aggregated.DepAggregate;
  ReadControlFile(fileName, dep, aggregated.ComponentNames);
  RequireReadableComponents(aggregated.ComponentNames);
  ReadComponents(aggregated.ComponentNames, dep, aggregated.Components);
  // ReadControlFile is handed DepAggregate alone, so the units code is carried over before both
  // records go to AggregateComponents.
  aggregated.IndepAggregate.UnitsCode = dep.UnitsCode;
  AggregateComponents(aggregated.Components, dep.Dependency, dep, aggregated.IndepAggregate);
}
