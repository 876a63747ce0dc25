#pragma once
// The inputs of zirkatool's commands: the kind of each file, told by its
// first line, and what the check and the report page read, each read and
// computed once: a play data file assessed, a control file aggregated. A
// failed check ends through FatalError, a file that cannot be read through
// the run-time error report, as in the console programs' runs.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "play/engine/assessment_records.h"

// The kinds of file the programs write, each told by its tag on line 1
// whatever the file's name or extension (a play made by the tutorial is
// PLAY1), and the files that are none of them (empty, or foreign).
enum class FileKind { Play, Control, AggregationData, Unknown };

// The kind of the file; nothing when it cannot be opened for reading (its
// reading then fails by its own number).
std::optional<FileKind> KindOfFile(const std::string& dosName);

// The kind of the file when it is one of those taken (or cannot be opened:
// Unknown, its reading then failing by its own number); otherwise the
// command ends through FatalError with one message for each kind found,
// whatever the command: "Not a play data file, control file or aggregation
// data file" for an empty or foreign file, "A control file, not an
// aggregation data file" for one of another kind.
FileKind RequireKind(const std::string& dosName, std::initializer_list<FileKind> taken);

// Components that name something that cannot be read as a file (a FIFO, a
// folder, a device, a file without read permission) end with the run-time
// error report of their opening, by its number, rather than as files that
// do not exist; the names are looked at in order up to the first that names
// nothing, or a device name, which the aggregation's own checks report.
void RequireReadableComponents(const std::vector<std::string>& componentNames);

struct AssessedPlay {
  PlayInput Entered;  // as read, before the commodity setup scaled it
  PlayInput Play;     // as the setup left it: what the check simulates
  CommodityResults Results{};
};

// Reads the play data file and assesses it; numAccumChoice 'Y' computes the count fractiles.
void AssessPlayFile(const std::string& fileName, char numAccumChoice, AssessedPlay& assessed);

struct AggregatedControlFile {
  std::vector<std::string> ComponentNames;  // as the control file names them
  std::vector<ComponentData> Components;
  AggregateRecord DepAggregate, IndepAggregate;
};

// Reads the control file and its components and aggregates them at its dependency.
void AggregateControlFile(const std::string& fileName, AggregatedControlFile& aggregated);
