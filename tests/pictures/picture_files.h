#pragma once
// The sets of files the pictures are tried with: one play, seven files (six
// plays and their aggregate) and a hundred plays with their aggregate.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/exceedance_curve.h"
#include "tool/plot_command.h"

inline std::string PictureFixture(const std::string& name) {
  return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// A file with every quantity of its blocks scaled by a factor, its
// probabilities kept (a lognormal scaled stays one, its fractiles in order).
inline AggFileCurves Scaled(AggFileCurves file, double factor, const std::string& name) {
  for (ComponentBlock& block : file.Blocks) {
    block.Mean *= factor;
    block.SD *= factor;
    block.Cutoff *= factor;
    for (double& f : block.Fractiles) f *= factor;
  }
  file.Name = name;
  return file;
}

inline AggFileCurves Aggregate(const std::string& fixture) {
  AggFileCurves file = ReadAggFileCurves(PictureFixture(fixture));
  file.Role = CurveRole::Aggregate;
  return file;
}

inline std::vector<AggFileCurves> OnePlay() { return {ReadAggFileCurves(PictureFixture("WORKED.AGG"))}; }

// The worked example, its copy with oil a thousand times larger (LARGE.AGG),
// the two plays of the basin and two scaled from them, and the basin's aggregate last.
inline std::vector<AggFileCurves> SevenFiles() {
  const AggFileCurves north = ReadAggFileCurves(PictureFixture("aggregation/NORTH.AGG"));
  const AggFileCurves south = ReadAggFileCurves(PictureFixture("aggregation/SOUTH.AGG"));
  return {ReadAggFileCurves(PictureFixture("WORKED.AGG")),
          ReadAggFileCurves(PictureFixture("LARGE.AGG")),
          north,
          south,
          Scaled(north, 3, "EAST FLANK SANDSTONE"),
          Scaled(south, 0.4, "WEST REEF TREND"),
          Aggregate("aggregation/BASIN.AGG")};
}

// A hundred plays scaled from the three over two decades, names of several
// lengths, and the basin's aggregate last.
inline std::vector<AggFileCurves> HundredPlaysAndAggregate() {
  const std::vector<AggFileCurves> bases = {ReadAggFileCurves(PictureFixture("WORKED.AGG")),
                                            ReadAggFileCurves(PictureFixture("aggregation/NORTH.AGG")),
                                            ReadAggFileCurves(PictureFixture("aggregation/SOUTH.AGG"))};
  const std::vector<std::string> kinds = {"", " SANDSTONE", " CARBONATE REEF TREND", " DEEP BASIN CENTRED GAS"};
  std::vector<AggFileCurves> files;
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "PLAY %03d", i + 1);
    files.push_back(Scaled(bases[static_cast<std::size_t>(i % 3)], std::pow(10.0, (i % 20) / 10.0 - 1),
                           name + kinds[static_cast<std::size_t>(i % 4)]));
  }
  files.push_back(Aggregate("aggregation/BASIN.AGG"));
  return files;
}
