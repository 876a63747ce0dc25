#pragma once
// Reading an aggregation: the control file's header and component list, and
// every component file with its checks. Every failed check ends the program
// through FatalError.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "aggregation/engine/aggregation_model.h"
#include "aggregation/engine/progress.h"
#include "common/platform/files/text_files.h"

// Opens the control file, reads its lines 1 to 4 into the header fields of
// the aggregate and leaves the file at line 5.
void ReadRunHeader(std::string_view controlFileName, TextReader& controlFile, AggregateRecord& depAggregate);
// The component file names of the rest of the control file (first 40
// characters of each line), read to its end; more than MaxComponents stop the
// run.
void ReadComponentList(TextReader& controlFile, std::vector<std::string>& componentNames);

// The control file read whole: its header into the aggregate's fields and
// its component names.
void ReadControlFile(const std::string& controlFileName, AggregateRecord& depAggregate,
                     std::vector<std::string>& componentNames);
// Every component read with its checks, as the run reads them, in their order.
void ReadComponents(const std::vector<std::string>& componentNames, AggregateRecord& depAggregate,
                    std::vector<ComponentData>& components);

// Writes the input summary (with the model's lines, when one is given), then
// reads every component in turn and writes its rows into the report; the
// components come back in their order, for AggregateComponents.
void LoadComponents(const std::vector<std::string>& componentNames, TextWriter& report, AggregateRecord& depAggregate,
                    std::vector<ComponentData>& components, AggregationProgress& progress,
                    const AggregationModel* model = nullptr);

// The number texts of a block as read, blanks trimmed, in the order of its lines.
using BlockTexts = std::array<std::string, BlockLineCount>;
// Those of every block of a component file, in commodity order.
using ComponentTexts = std::array<BlockTexts, CommodityCount>;

// One component file (open at line 1); index 0 is the first component, which
// fixes the units code. ok is false when a value does not convert or a
// block's fractiles are out of order. texts takes the number texts read.
void ReadComponentFile(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, bool& ok);
void ReadComponentFile(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, ComponentTexts& texts, bool& ok);
// The nine values of one block and their texts as read; a value that does
// not convert is 0 and clears ok.
void ReadComponentBlock(TextReader& file, ComponentBlock& block, BlockTexts& texts, bool& ok);

// Checks that the component file exists and reads it with its checks, as the
// run does for every component.
void ReadComponent(const std::string& fileName, int index, AggregateRecord& depAggregate, ComponentData& component);
// The same, keeping the texts of its numbers.
void ReadComponent(const std::string& fileName, int index, AggregateRecord& depAggregate, ComponentData& component,
                   ComponentTexts& texts);
// Opens the component file (a file that cannot be opened is an input
// failure) and reads it with its checks, keeping the texts of its numbers.
void ReadComponentAndTexts(const std::string& fileName, int index, AggregateRecord& depAggregate,
                           ComponentData& component, ComponentTexts& texts);
// Each of F75 .. F05 larger than the one before it, unless that one is 0.
bool NeighboursOrdered(double before, double after);
bool FractilesOrdered(const ComponentBlock& block);
bool FractilesOrdered(const FiveFractiles& fractiles);
