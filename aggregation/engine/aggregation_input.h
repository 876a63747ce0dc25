#pragma once
// Reading an aggregation: the control file's header and component list, and
// every component file with its checks. Every failed check ends the program
// through FatalError.
#include <string>
#include <string_view>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "aggregation/engine/progress.h"
#include "common/platform/files/text_files.h"

// Opens the control file, reads its lines 1 to 4 into the header fields of
// the aggregate and leaves the file at line 5.
void ReadRunHeader(std::string_view controlFileName, TextReader& controlFile, AggregateRecord& depAggregate);
// The component file names of the rest of the control file (first 40
// characters of each line), read to its end; more than MaxComponents stop the
// run.
void ReadComponentList(TextReader& controlFile, std::vector<std::string>& componentNames);

// Reads every component, writes its rows into the report and adds it into the
// sums; sets ComponentCount.
void LoadComponents(const std::vector<std::string>& componentNames, TextWriter& report, AggregateRecord& depAggregate,
                    AllCommoditySums& sums, AggregationProgress& progress);

// Checks that the component file exists and reads it with its checks, as the
// run does for every component.
void ReadComponent(const std::string& fileName, int index, AggregateRecord& depAggregate, ComponentData& component);
// One component file (open at line 1); index 0 is the first component, which
// fixes the units code. ok is false when a value does not convert or a
// block's fractiles are out of order.
void ReadComponentFile(std::string_view fileName, TextReader& file, int index, AggregateRecord& depAggregate,
                       ComponentData& component, bool& ok);
// The nine values of one block; a value that does not convert is 0 and clears ok.
void ReadComponentBlock(TextReader& file, ComponentBlock& block, bool& ok);
// Each of F75 .. F05 larger than the one before it, unless that one is 0.
bool NeighboursOrdered(double before, double after);
bool FractilesOrdered(const ComponentBlock& block);
bool FractilesOrdered(const FiveFractiles& fractiles);
