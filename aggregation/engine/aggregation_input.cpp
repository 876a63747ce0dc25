/*
 * Reads the control file into header fields and a list of names, then turns each named file into a
 * ComponentData. The ways to read a component differ in how they open the file and whether they
 * hand back the number texts, but they meet in ReadComponentFile, which reads the blocks through
 * ReadComponentBlock. The units code in depAggregate is shared by the whole list: index 0 sets it
 * and later files must match it, so the first component has to be read first. A wrong tag or units
 * code stops at once, while bad values only clear ok, which ReadOpenComponent turns into a
 * failure.
 */
#include "aggregation/engine/aggregation_input.h"

#include "aggregation/engine/aggregation_report.h"
#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"

namespace {

constexpr std::size_t TagLength = 15;
// The project, aggregation and component name lengths match the Text<60>, Text<35> and Text<40>
// fields that receive them, so a change here needs one there.
constexpr std::size_t ProjectNameLength = 60;
constexpr std::size_t AggregationNameLength = 35;
constexpr std::size_t DependencyLength = 20;
constexpr std::size_t ComponentNameLength = 40;

// Opening text, the quoted text, closing text.
std::string Quoted(std::string_view opening, std::string_view text, std::string_view closing = {}) {
  std::string message(opening);
  message += '"';
  message += text;
  message += '"';
  message += closing;
  return message;
}

void ReadUnitsCode(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate) {
  const std::string line = file.ReadLine(1);
  // An empty line becomes '\0', which fails the test below like a wrong code and avoids indexing
  // an empty string.
  const char units = line.empty() ? '\0' : line[0];
  if (units != '1' && units != '2' && units != '3') FatalError(Quoted("Illegal units code in file ", fileName));
  if (index == 0)
    depAggregate.UnitsCode = units;
  else if (units != depAggregate.UnitsCode)
    FatalError(Quoted("Units in ", fileName, " inconsistent with other files"));
}

// The open component file read with its checks, then closed.
void ReadOpenComponent(const std::string& fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, ComponentTexts& texts) {
  bool ok = true;
  ReadComponentFile(fileName, file, index, depAggregate, component, texts, ok);
  if (!ok) FatalError(Quoted("Input file ", fileName, " is corrupt"));
  file.Close();
}

}  // namespace

void ReadRunHeader(std::string_view controlFileName, TextReader& controlFile, AggregateRecord& depAggregate) {
  controlFile.Open(controlFileName);
  controlFile.ReadLine(0);
  depAggregate.ProjectName = controlFile.ReadLine(ProjectNameLength);
  depAggregate.AggregationName = controlFile.ReadLine(AggregationNameLength);
  const std::string dependency = controlFile.ReadLine(DependencyLength);
  if (!ConvertReal(dependency, depAggregate.Dependency)) FatalError(Quoted("Illegal dependency input: ", dependency));
}

void ReadComponentList(TextReader& controlFile, std::vector<std::string>& componentNames) {
  componentNames.clear();
  while (!controlFile.AtEnd()) {
    // Tested before the name is added: a list of exactly 992 passes, and a 993rd line stops the
    // run.
    if (componentNames.size() == MaxComponents)
      FatalError("Too many component files: at most " + std::to_string(MaxComponents) + " can be aggregated");
    componentNames.push_back(controlFile.ReadLine(ComponentNameLength));
  }
}

void ReadControlFile(const std::string& controlFileName, AggregateRecord& depAggregate,
                     std::vector<std::string>& componentNames) {
  TextReader controlFile;
  ReadRunHeader(controlFileName, controlFile, depAggregate);
  ReadComponentList(controlFile, componentNames);
  controlFile.Close();
}

void ReadComponents(const std::vector<std::string>& componentNames, AggregateRecord& depAggregate,
                    std::vector<ComponentData>& components) {
  components.assign(componentNames.size(), ComponentData{});
  const FolderListingsKept listings;
  for (std::size_t i = 0; i < componentNames.size(); ++i)
    ReadComponent(componentNames[i], static_cast<int>(i), depAggregate, components[i]);
}

void LoadComponents(const std::vector<std::string>& componentNames, TextWriter& report, AggregateRecord& depAggregate,
                    std::vector<ComponentData>& components, AggregationProgress& progress,
                    const AggregationModel* model) {
  // Written before a component is read, so the header fields must already be filled, while the
  // units code has not yet been taken from the first component.
  WriteAggInputSummary(report, depAggregate, model);
  components.clear();
  components.reserve(componentNames.size());
  std::int16_t blocksOnPage = 0;
  progress.ShowCounterLabel();
  const FolderListingsKept listings;  // a folder of hundreds of components is read once
  for (const std::string& fileName : componentNames) {
    // Taken before emplace_back grows the vector, so the first component gets index 0 and the
    // progress display counts from 1.
    const int index = static_cast<int>(components.size());
    progress.ShowComponentNumber(index + 1);
    ComponentData& component = components.emplace_back();
    ReadComponent(fileName, index, depAggregate, component);
    // Rows are written right after their component is read, so when a later one fails, the report
    // already has the rows of those before it.
    WriteComponentRows(report, fileName, component, depAggregate.UnitsCode, blocksOnPage);
  }
}

void ReadComponent(const std::string& fileName, int index, AggregateRecord& depAggregate, ComponentData& component) {
  ComponentTexts texts;
  ReadComponent(fileName, index, depAggregate, component, texts);
}

void ReadComponent(const std::string& fileName, int index, AggregateRecord& depAggregate, ComponentData& component,
                   ComponentTexts& texts) {
  // Tested before opening, because DOS and Windows take a reserved name such as CON for a device
  // and not for a file on disk.
  if (IsReservedDosName(fileName)) FatalError(Quoted("Bad aggregation file ", fileName, " - DOS reserved name"));
  // A component is only read, so one that can be opened for reading will do,
  // and it is read through that one open.
  TextReader file;
  if (!file.TryOpen(fileName)) FatalError(Quoted("Aggregation input file : ", fileName, " does not exist"));
  ReadOpenComponent(fileName, file, index, depAggregate, component, texts);
}

// Unlike ReadComponent, this does not test for reserved names and leaves the message for a failed
// open to Open.
void ReadComponentAndTexts(const std::string& fileName, int index, AggregateRecord& depAggregate,
                           ComponentData& component, ComponentTexts& texts) {
  TextReader file;
  file.Open(fileName);
  ReadOpenComponent(fileName, file, index, depAggregate, component, texts);
}

void ReadComponentFile(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, bool& ok) {
  ComponentTexts texts;
  ReadComponentFile(fileName, file, index, depAggregate, component, texts, ok);
}

void ReadComponentFile(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, ComponentTexts& texts, bool& ok) {
  if (file.ReadLine(TagLength) != AggFileTag) FatalError(Quoted("Illegal aggregation file ", fileName));
  ReadUnitsCode(fileName, file, index, depAggregate);
  component.Name = file.ReadLine(ComponentNameLength);
  ok = true;
  // The file's block order can differ from the commodity order, so blocks and texts are stored by
  // commodity and not by position in the file.
  for (Commodity c : AggFileBlockOrder) ReadComponentBlock(file, component.Blocks[c], texts[c], ok);
}

void ReadComponentBlock(TextReader& file, ComponentBlock& block, BlockTexts& texts, bool& ok) {
  // The entries point at the block's own members in line order, so each conversion below writes
  // straight into the block.
  const auto values = BlockLines(block);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A reference into texts: trimming changes the kept text itself, and a text that does not
    // convert is still kept.
    std::string& line = texts[i] = file.ReadLine(AggValueLineLength);
    TrimBlanks(line);
    if (!ConvertReal(line, *values[i])) {
      *values[i] = 0;
      ok = false;
    }
  }
  // A cleared ok is never set again here, so one bad value or block marks the whole file, although
  // the remaining lines are still read.
  if (ok) ok = FractilesOrdered(block);
}

bool FractilesOrdered(const ComponentBlock& block) { return FractilesOrdered(block.Fractiles); }

// Equal neighbours fail unless the first is 0, which lets a component of low probability start
// with several zeros: 0, 0, 2, 4, 9 passes, but 0, 2, 2, 4, 9 fails at the second 2. The blending
// of the aggregate's fractiles uses the same rule, so a change here alters its results too.
bool NeighboursOrdered(double before, double after) { return after > before || before == 0; }

bool FractilesOrdered(const FiveFractiles& fractiles) {
  for (int j = F75; j <= F05; ++j)
    if (!NeighboursOrdered(fractiles[j - 1], fractiles[j])) return false;
  return true;
}
