#pragma once
// The aggregation control file: the tag, the project name, the aggregation
// name, the degree of dependency (as text) and one component file name per
// line. The editor holds it as a ControlFile of 992 component slots.
#include <array>
#include <optional>
#include <string>

#include "aggregation/engine/aggregate_records.h"
#include "common/numeric/text.h"
#include "common/platform/files/text_files.h"

constexpr int ComponentSlots = MaxComponents;

// The units code of an entry whose file has not been examined.
constexpr char UnknownUnits = ' ';

// One filled slot: the component file's name and the first character of the
// file's line 2, read when the file named was last examined.
struct ComponentEntry {
  Text<35> FileName;
  char UnitsCode = UnknownUnits;
};

struct ControlFile {
  std::string FileName;  // the control file that SaveControlFile writes
  FileStamp Loaded;      // that file as it was loaded (none for a new one)
  Text<60> ProjectName;
  Text<60> AggregationName;
  Text<10> DependencyText;
  std::array<std::optional<ComponentEntry>, ComponentSlots> Components;  // slot n at index n - 1
};

// The entry of slot 1 to 992 (empty when the slot is empty).
std::optional<ComponentEntry>& Slot(ControlFile& control, int slot);
const std::optional<ComponentEntry>& Slot(const ControlFile& control, int slot);

// Empties every slot and remembers the name; loads the file when it exists
// (FileExists), else starts a new one: empty names, dependency "0.0".
void StartControlFile(const std::string& fileName, ControlFile& control);
// Reads the control file into the record, showing each doubtful line or
// component as a warning that waits for a key; loading never stops on one.
void LoadControlFile(const std::string& fileName, ControlFile& control);
// Replaces the control file with the record (filled slots only, in slot
// order) and empties every slot.
void SaveControlFile(ControlFile& control);

// The checks of a component name just typed into slot: a refusal is shown on
// the message line and false returned. The slot's units code is read from
// the file on the way.
bool CheckComponentFile(ControlFile& control, int slot);
