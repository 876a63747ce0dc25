#pragma once
// Random plays, assessed as a run assesses them, whose aggregation data files
// are the components of random aggregations.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "common/platform/files/text_files.h"
#include "play/engine/agg_data_file.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "support/random_play.h"
#include "support/test_support.h"

// Assesses the play of the lines and writes its aggregation data file;
// false when the model refuses the play.
inline bool AssessPlay(const TempFolder& folder, const std::vector<std::string>& lines, const std::string& aggName) {
  folder.WriteFile("RANDOM.DAT", CrLfLines(lines));
  const ProgramEnd end = RunUntilEnd([&] {
    TextReader playFile;
    playFile.Open("RANDOM.DAT");
    PlayInput play;
    ReadPlayInput(playFile, play);
    CommodityResults results;
    CommoditySetup(play, results);
    SilentProgress progress;
    AssessCommodities(play, "RANDOM.DAT", 'N', results, progress);
    TextWriter aggFile;
    aggFile.Create(aggName);
    WriteAggFile(aggFile, play, results);
    aggFile.Close();
  });
  return end.kind == EndKind::Normal;
}

// The aggregation data files of count random plays that the model accepts,
// named PLAY0.AGG, PLAY1.AGG, ...
inline std::vector<std::string> AssessRandomPlays(const TempFolder& folder, int count, std::mt19937_64& engine) {
  std::vector<std::string> names;
  while (static_cast<int>(names.size()) < count) {
    const std::string name = "PLAY" + std::to_string(names.size()) + ".AGG";
    if (AssessPlay(folder, RandomPlayLines(engine), name)) names.push_back(name);
  }
  return names;
}
