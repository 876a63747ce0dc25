#include "aggregation/entry/control_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "aggregation/entry/aggregation_limits.h"
#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "common/screen/screen_helpers.h"

namespace {

bool IsUnitsCode(char code) { return code >= '1' && code <= '3'; }

// A load warning: the opening text, the text concerned between double quotes, the closing text.
void Warn(std::string_view opening, std::string_view text, std::string_view closing = {}) {
  std::string message(opening);
  message += '"';
  message += text;
  message += '"';
  message += closing;
  ShowFileMessage(message, AggregationLimits.fileMessage);
}

// The units code every component must carry: that of the first filled slot
// whose file gave a units code; UnknownUnits while there is none.
char ReferenceUnitsCode(const ControlFile& control) {
  for (const std::optional<ComponentEntry>& entry : control.Components)
    if (entry && IsUnitsCode(entry->UnitsCode)) return entry->UnitsCode;
  return UnknownUnits;
}

// A component file is only ever read, so it counts as present when it can be
// opened for reading.
bool ComponentPresent(std::string_view name) { return FileReadable(name); }

// Line 1 of the open component file is the aggregation data file tag.
bool HasAggFileTag(TextReader& file) { return file.ReadLine(15) == AggFileTag; }

// The first character of line 2 of the open component file.
char ReadUnitsLine(TextReader& file) {
  const std::string line = file.ReadLine(1);
  return line.empty() ? UnknownUnits : line[0];
}

// The dependency as loaded: a text that does not convert counts as 0.
void CheckLoadedDependency(std::string_view text) {
  double value = 0;
  if (!ConvertReal(text, value)) Warn("Illegal dependency ", text);
  if (value < 0 || value > 1) Warn("Dependency ", text, " out of range");
}

// The checks of one loaded component; its entry stays whatever they find.
void ExamineLoadedComponent(ControlFile& control, ComponentEntry& entry) {
  const std::string& name = entry.FileName.str();
  if (IsReservedDosName(name)) {
    Warn("File ", name, " is a DOS reserved name");
    return;
  }
  if (!ComponentPresent(name)) {
    Warn("No file ", name);
    return;
  }
  TextReader file;
  file.Open(name);
  if (!HasAggFileTag(file)) Warn("Invalid file ", name);
  entry.UnitsCode = ReadUnitsLine(file);
  file.Close();
  if (!IsUnitsCode(entry.UnitsCode))
    Warn("Bad units code in file ", name);
  else if (entry.UnitsCode != ReferenceUnitsCode(control))
    Warn("Inconsistent units in ", name);
}

void LoadComponentLines(TextReader& file, ControlFile& control) {
  for (int slot = 1; !file.AtEnd(); ++slot) {
    if (slot > ComponentSlots) {
      ShowFileMessage("Only the first 992 component files were loaded", AggregationLimits.fileMessage);
      return;
    }
    std::optional<ComponentEntry>& entry = Slot(control, slot);
    entry = ComponentEntry{file.ReadLine(35)};
    ExamineLoadedComponent(control, *entry);
  }
}

// A name taken by something that cannot be read (a file without read
// permission, a folder) or in a folder that went away ends the program with
// the report of the failed open: a new control file saved under that name
// would destroy what is there. A file that can be read but not written is a
// new control file, which its save will refuse.
void RefuseUnreadableName(const std::string& fileName) {
  if (CreationProbe(fileName) == ProbeResult::Creatable) return;
  TextReader file;
  file.Open(fileName);
}

// The refusal of a name typed into a slot, on the message line.
bool Refuse(std::string_view message) {
  ShowFieldError(message);
  return false;
}

}  // namespace

std::optional<ComponentEntry>& Slot(ControlFile& control, int slot) { return control.Components[slot - 1]; }

const std::optional<ComponentEntry>& Slot(const ControlFile& control, int slot) { return control.Components[slot - 1]; }

void StartControlFile(const std::string& fileName, ControlFile& control) {
  control.FileName = fileName;
  control.Loaded = {};
  for (std::optional<ComponentEntry>& entry : control.Components) entry.reset();
  if (FileExists(fileName)) {
    LoadControlFile(fileName, control);
    return;
  }
  RefuseUnreadableName(fileName);
  control.ProjectName = "";
  control.AggregationName = "";
  control.DependencyText = "0.0";
}

void LoadControlFile(const std::string& fileName, ControlFile& control) {
  NormalStyle(10);
  ClrScr();
  GotoXY(27, 12);
  WriteText("Checking control file ...");
  TextReader file;
  file.Open(fileName);
  file.ReadLine(0);  // the tag, compared by the shell
  control.ProjectName = file.ReadLine(60);
  control.AggregationName = file.ReadLine(60);
  std::string dependency = file.ReadLine(10);
  TrimBlanks(dependency);
  control.DependencyText = dependency;
  CheckLoadedDependency(control.DependencyText);
  LoadComponentLines(file, control);
  control.Loaded = file.Stamp();
  file.Close();
}

void SaveControlFile(ControlFile& control) {
  std::vector<std::string> lines = {std::string(ControlFileTag), control.ProjectName.str(),
                                    control.AggregationName.str(), control.DependencyText.str()};
  for (std::optional<ComponentEntry>& entry : control.Components) {
    if (!entry) continue;
    lines.push_back(entry->FileName.str());
    entry.reset();
  }
  SaveTextFile(control.FileName, lines);
}

bool CheckComponentFile(ControlFile& control, int slot) {
  ComponentEntry& entry = *Slot(control, slot);
  const std::string& name = entry.FileName.str();
  entry.UnitsCode = UnknownUnits;  // read again from the file named now
  if (IsReservedDosName(name)) return Refuse("Illegal - DOS reserved name");
  if (!ComponentPresent(name)) return Refuse("No such file");
  TextReader file;
  file.Open(name);
  if (!HasAggFileTag(file)) {
    file.Close();
    return Refuse("Wrong file type");
  }
  entry.UnitsCode = ReadUnitsLine(file);
  file.Close();
  if (!IsUnitsCode(entry.UnitsCode)) return Refuse("Bad units code in file");
  if (entry.UnitsCode != ReferenceUnitsCode(control)) return Refuse("Units inconsistent with previous files");
  return true;
}
