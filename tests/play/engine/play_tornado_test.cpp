// The tornado: the settings of every input of the worked example, figures
// that follow from the model by hand, the ranking, and the settings the
// checks or a model guard refuse.
#include "play/engine/play_tornado.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "play/engine/play_assessment.h"
#include "play_fixture.h"

namespace {

using LineChanges = std::vector<std::pair<int, std::string>>;  // line number (from 1), new text

struct Assessed {
  PlayInput entered, play;
  CommodityResults results{};
  PlayTornado tornado;
};

Assessed AssessWorkedWith(const LineChanges& changes = {}) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  Assessed a;
  TempFolder folder;
  const ProgramEnd end = RunUntilEnd([&] {
    ReadPlayLines(folder, lines, a.entered);
    a.play = a.entered;
    SilentProgress progress;
    AssessPlayInput(a.play, "PLAY.DAT", 'N', a.results, progress);
    AssessTornado(a.entered, a.results, a.tornado);
  });
  EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
  return a;
}

const TornadoBar& BarOf(const PlayTornado& tornado, TornadoInput input) {
  return tornado.Bars[static_cast<int>(input)];
}

struct SettingCase {
  TornadoInput input;
  std::vector<double> low, high;
};

// The worked example's settings: probabilities 0.1 down and up within 0 to
// 1, the subplay 10 points, ratios, cutoffs and rows times 0.8 and 1.25, the
// counts 2, 4, ... 14 rounded (1.6, 3.2, 4.8, 6.4, 8, 9.6, 11.2 and 2.5, 5,
// 7.5, 10, 12.5, 15, 17.5, halves up).
const std::vector<SettingCase> WorkedSettings = {
    {TornadoInput::ProbSource, {0.8}, {1}},
    {TornadoInput::ProbTiming, {0.7}, {0.9}},
    {TornadoInput::ProbMigration, {0.9}, {1}},
    {TornadoInput::ProbFacies, {0.9}, {1}},
    {TornadoInput::ProbCondHC, {0.5}, {0.7}},
    {TornadoInput::ProbGas, {0.3}, {0.5}},
    {TornadoInput::GasOilRatio, {800}, {1250}},
    {TornadoInput::NglNaRatio, {16}, {25}},
    {TornadoInput::NglAdRatio, {32}, {50}},
    {TornadoInput::SubplayPct, {40}, {60}},
    {TornadoInput::OilCutoff, {2.4}, {3.75}},
    {TornadoInput::GasCutoff, {4}, {6.25}},
    {TornadoInput::OilSize, {0.8, 1.6, 3.2, 6.4, 12.8, 25.6, 51.2}, {1.25, 2.5, 5, 10, 20, 40, 80}},
    {TornadoInput::GasSize, {1.6, 3.2, 6.4, 12.8, 25.6, 51.2, 102.4}, {2.5, 5, 10, 20, 40, 80, 160}},
    {TornadoInput::NumAccum, {2, 3, 5, 6, 8, 10, 11}, {3, 5, 8, 10, 13, 15, 18}},
};

TEST(PlayTornado, MovesEveryInputOfTheWorkedExampleToItsSettings) {
  const Assessed a = AssessWorkedWith();
  ASSERT_EQ(WorkedSettings.size(), static_cast<std::size_t>(TornadoInputCount));
  for (const SettingCase& c : WorkedSettings) {
    const TornadoBar& bar = BarOf(a.tornado, c.input);
    const std::string name(NamingOf(c.input).Field);
    EXPECT_EQ(bar.Input, c.input) << name;
    EXPECT_EQ(bar.Low.Values, c.low) << name;
    EXPECT_EQ(bar.High.Values, c.high) << name;
    EXPECT_FALSE(bar.Low.Refusal) << name << ": " << *bar.Low.Refusal;
    EXPECT_FALSE(bar.High.Refusal) << name << ": " << *bar.High.Refusal;
  }
  EXPECT_EQ(BarOf(a.tornado, TornadoInput::OilCutoff).Entered, std::vector<double>{3});
  EXPECT_EQ(BarOf(a.tornado, TornadoInput::NumAccum).Entered, (std::vector<double>{2, 4, 6, 8, 10, 12, 14}));
  // The middle is the play as entered: the worked example's oil mean 11.7126, F05 46.215.
  EXPECT_NEAR(a.tornado.Entered[Oil].Mean, 11.7126, 5e-5);
  EXPECT_NEAR(a.tornado.Entered[Oil].F05, 46.215, 5e-4);
  EXPECT_EQ(a.tornado.Entered[Oil].F95, 0);
}

// The unconditional mean is the unconditional play probability times the (B)
// mean, and that probability the marginal play probability times the rest:
// the source probability at 0.8 and 1 instead of 0.9 scales every mean by 8/9
// and 10/9. The NGL ratio of nonassociated gas scales its NGL, a lognormal
// shifted by a cutoff that scales with it, so its mean and F05 go with the
// factor, and leaves oil and gas as they are. A probability at the end of
// its range stays there: the high setting of migration is the play itself.
TEST(PlayTornado, FiguresFollowTheModel) {
  const Assessed a = AssessWorkedWith();
  const TornadoBar& source = BarOf(a.tornado, TornadoInput::ProbSource);
  for (int k = 0; k < CommodityCount; ++k) {
    EXPECT_NEAR(source.Low.Figures[k].Mean, a.tornado.Entered[k].Mean * 8 / 9, 1e-12 * a.tornado.Entered[k].Mean);
    EXPECT_NEAR(source.High.Figures[k].Mean, a.tornado.Entered[k].Mean * 10 / 9, 1e-12 * a.tornado.Entered[k].Mean);
  }
  const TornadoBar& ngl = BarOf(a.tornado, TornadoInput::NglNaRatio);
  EXPECT_NEAR(ngl.Low.Figures[NglNa].Mean, 0.8 * a.tornado.Entered[NglNa].Mean, 1e-12);
  EXPECT_NEAR(ngl.High.Figures[NglNa].F05, 1.25 * a.tornado.Entered[NglNa].F05, 1e-12);
  for (Commodity k : {Oil, NaGas, AdGas, TotalGas, NglAd}) {
    EXPECT_EQ(ngl.Low.Figures[k].Mean, a.tornado.Entered[k].Mean) << CommodityNames[k];
    EXPECT_EQ(ngl.High.Figures[k].F05, a.tornado.Entered[k].F05) << CommodityNames[k];
  }
  const TornadoBar& migration = BarOf(a.tornado, TornadoInput::ProbMigration);
  for (int k = 0; k < CommodityCount; ++k) {
    EXPECT_EQ(migration.High.Figures[k].Mean, a.tornado.Entered[k].Mean);
    EXPECT_EQ(migration.High.Figures[k].F05, a.tornado.Entered[k].F05);
  }
}

// Swings chosen by hand: the play's mean 10; input 0 moves it to 8 and 11
// (swing 2), input 1 to 13 (3) and is refused low, input 2 to 12 and 9 (2,
// as input 0: it stays behind it), input 3 refused both ways (0), the rest not at all.
TEST(PlayTornado, RanksTheInputsByTheLargerChangeOfTheMean) {
  PlayTornado tornado;
  tornado.Entered[Oil].Mean = 10;
  for (TornadoBar& bar : tornado.Bars) bar.Low.Figures[Oil].Mean = bar.High.Figures[Oil].Mean = 10;
  tornado.Bars[0].Low.Figures[Oil].Mean = 8;
  tornado.Bars[0].High.Figures[Oil].Mean = 11;
  tornado.Bars[1].Low.Refusal = "refused";
  tornado.Bars[1].Low.Figures[Oil].Mean = 100;  // not a figure: refused
  tornado.Bars[1].High.Figures[Oil].Mean = 13;
  tornado.Bars[2].Low.Figures[Oil].Mean = 12;
  tornado.Bars[2].High.Figures[Oil].Mean = 9;
  tornado.Bars[3].Low.Refusal = tornado.Bars[3].High.Refusal = "refused";
  tornado.Bars[3].High.Figures[Oil].Mean = 50;
  EXPECT_EQ(MeanSwing(tornado, tornado.Bars[1], Oil), 3);
  EXPECT_EQ(MeanSwing(tornado, tornado.Bars[3], Oil), 0);
  const auto ranking = TornadoRanking(tornado, Oil);
  EXPECT_EQ(ranking[0], static_cast<TornadoInput>(1));
  EXPECT_EQ(ranking[1], static_cast<TornadoInput>(0));
  EXPECT_EQ(ranking[2], static_cast<TornadoInput>(2));
  for (int i = 3; i < TornadoInputCount; ++i) EXPECT_EQ(ranking[i], static_cast<TornadoInput>(i)) << i;
}

TEST(PlayTornado, KeepsTheRefusalsOfItsSettings) {
  // A subplay of 10 %: the step down reaches 0, which the checks refuse.
  const Assessed subplay = AssessWorkedWith({{44, "10"}});
  const TornadoBar& pct = BarOf(subplay.tornado, TornadoInput::SubplayPct);
  EXPECT_EQ(pct.Low.Values, std::vector<double>{0});
  EXPECT_EQ(pct.Low.Refusal, "Illegal subplay % : \"0\"");
  EXPECT_EQ(pct.High.Values, std::vector<double>{20});
  EXPECT_FALSE(pct.High.Refusal);

  // Oil sizes from 1, 1 with a cutoff of 0.9, below them: at 0.8 times the
  // sizes, and at 1.25 times the cutoff, the cutoff lies between the two
  // equal fractiles' neighbours, which the model refuses.
  const Assessed sizes =
      AssessWorkedWith({{14, "1"}, {15, "1"}, {16, "2"}, {17, "4"}, {18, "8"}, {19, "16"}, {20, "32"}, {45, "0.9"}});
  EXPECT_EQ(BarOf(sizes.tornado, TornadoInput::OilSize).Low.Refusal, "Two equal Fractiles in Pcutoff");
  EXPECT_FALSE(BarOf(sizes.tornado, TornadoInput::OilSize).High.Refusal);
  EXPECT_FALSE(BarOf(sizes.tornado, TornadoInput::OilCutoff).Low.Refusal);
  EXPECT_EQ(BarOf(sizes.tornado, TornadoInput::OilCutoff).High.Values, std::vector<double>{1.125});
  EXPECT_EQ(BarOf(sizes.tornado, TornadoInput::OilCutoff).High.Refusal, "Two equal Fractiles in Pcutoff");

  // Counts up to 30000: 1.25 times them leaves 16 bits at 37500, the first
  // count that does (32500 still fits).
  const Assessed counts = AssessWorkedWith(
      {{34, "10000"}, {35, "12000"}, {36, "15000"}, {37, "20000"}, {38, "22000"}, {39, "26000"}, {40, "30000"}});
  const TornadoBar& number = BarOf(counts.tornado, TornadoInput::NumAccum);
  EXPECT_EQ(number.High.Values, (std::vector<double>{12500, 15000, 18750, 25000, 27500, 32500, 37500}));
  EXPECT_EQ(number.High.Refusal, "Illegal cond. number of accum. : \"37500\"");
  EXPECT_EQ(number.Low.Values, (std::vector<double>{8000, 9600, 12000, 16000, 17600, 20800, 24000}));
  EXPECT_FALSE(number.Low.Refusal);
}

}  // namespace
