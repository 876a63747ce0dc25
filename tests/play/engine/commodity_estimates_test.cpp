// The commodity setup and the seven estimates. The worked example's expected
// values are the system's two tables (six significant digits); the special
// plays are checked against the relations between commodities that the system
// states for them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "play_fixture.h"

namespace {

// Within half a unit of the sixth significant digit of the expected value.
void ExpectSix(double actual, double expected, const std::string& what) {
  // A zero has no leading digit and log10(0) is minus infinity, so no unit can be formed from it.
  // The tables' zeros, such as the unconditional fractiles {0, 0, 0, 20.4568, 46.215}, must
  // therefore be met exactly.
  if (expected == 0) {
    EXPECT_EQ(actual, 0) << what;
    return;
  }
  // One unit of the sixth significant digit. For 11.7126, floor(log10) is 1, so the unit is 1e-4
  // and the tolerance 0.00005; for 0.979144 floor gives -1, so the unit is 1e-6.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 5);
  // The factor 1 + 1e-9 leaves room for the rounding of the subtraction when a value lies right at
  // the half unit.
  EXPECT_LE(std::fabs(actual - expected), 0.5 * unit * (1 + 1e-9)) << what << ": " << actual;
}

// What one run leaves behind. Assess fills it by reference, so a run that stops early still shows
// the records and progress events made up to that point. Check end first: after any kind but
// Normal the results may be only partly filled.
struct Assessed {
  PlayInput play;
  CommodityResults results;
  RecordingProgress progress;
  ProgramEnd end;
};

// Reads the worked example with the changed lines, sets up and assesses it.
void Assess(const std::vector<std::pair<int, std::string>>& changes, char choice, Assessed& a) {
  // Line numbers in changes count from 1, as in the play file, and the text replaces the whole
  // line. A number outside the file makes at() throw, outside RunUntilEnd, so a mistyped change
  // cannot pass unnoticed.
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  // A ProgramEnd thrown in any of the three steps lands in a.end and the later steps are skipped.
  // The order matters: the play is read, then set up, then assessed, all on the same a.play. The
  // path handed to AssessCommodities is not the folder's file; ProgressLines finds it again in the
  // begin event.
  a.end = RunUntilEnd([&] {
    ReadPlayLines(folder, lines, a.play);
    CommoditySetup(a.play, a.results);
    AssessCommodities(a.play, "C:\\WORK\\PLAY.DAT", choice, a.results, a.progress);
  });
}

// The columns follow the chain of the calculation. For oil, 3.825 accumulations x size 7.08824 =
// 27.1125, divided by the probability 0.979144 gives the (B) mean 27.69, and times 0.42299 gives
// the unconditional mean 11.7126.
struct FirstTableRow {
  Commodity k;
  double accumProb, condPlayProb, uncondPlayProb, cutoff, sizeMean, numMean, condBMean, condBSD, lnMu, lnSigma,
      uncondMean, uncondSD;
};

const FirstTableRow FirstTable[] = {
    {Oil, 0.51, 0.979144, 0.42299, 1.5, 7.08824, 3.825, 27.69, 17.4612, 3.08149, 0.606439, 11.7126, 17.7793},
    {NaGas, 0.36, 0.93375, 0.40338, 2.5, 13.5417, 2.7, 39.1566, 28.3664, 3.36696, 0.685033, 15.795, 26.3358},
    {AdGas, 0.51, 0.979144, 0.42299, 1.5, 7.08824, 3.825, 27.69, 17.4612, 3.08149, 0.606439, 11.7126, 17.7793},
    {TotalGas, 0.87, 0.99949, 0.43178, 3, 9.75862, 6.525, 63.7075, 33.7043, 3.97173, 0.518345, 27.5076, 38.5521},
    {NglNa, 0.36, 0.93375, 0.40338, 0.05, 0.270833, 2.7, 0.783133, 0.567327, -0.545064, 0.685033, 0.3159, 0.526717},
    {NglAd, 0.51, 0.979144, 0.42299, 0.06, 0.283529, 3.825, 1.1076, 0.698449, -0.137382, 0.606439, 0.468504, 0.711173},
    {TotalNgl, 0.87, 0.99949, 0.43178, 0.1, 0.278276, 6.525, 1.81668, 0.906417, 0.417433, 0.495899, 0.784404, 1.0791},
};

// The five values run from F95 to F05 and stand for places 1 to 5 of the record's arrays; the two
// end places are checked apart from the table.
struct SecondTableRow {
  Commodity k;
  std::array<double, 5> condB, uncond;
  std::array<std::int16_t, 5> counts;
};

// The (B) fractiles are the cutoff plus a lognormal value: oil's median is 1.5 + exp(3.08149) =
// 23.29. An unconditional fractile is 0 where its probability is above UncondPlayProb. Oil has
// 0.42299, so F95, F75 and F50 are 0, while F25 is the (B) value exceeded with probability 0.25 /
// 0.42299 = 0.591, that is 20.4568.
const SecondTableRow SecondTable[] = {
    {Oil, {9.53577, 15.9754, 23.2909, 34.3036, 60.5914}, {0, 0, 0, 20.4568, 46.215}, {1, 2, 4, 5, 7}},
    {NaGas, {11.8941, 20.7635, 31.4902, 48.5172, 91.9642}, {0, 0, 0, 26.0271, 66.5801}, {0, 2, 3, 4, 6}},
    {AdGas, {9.53577, 15.9754, 23.2909, 34.3036, 60.5914}, {0, 0, 0, 20.4568, 46.215}, {1, 2, 4, 5, 7}},
    {TotalGas, {25.6249, 40.4162, 56.0761, 78.2902, 127.512}, {0, 0, 0, 50.8687, 101.694}, {3, 5, 6, 8, 11}},
    {NglNa, {0.237882, 0.41527, 0.629805, 0.970343, 1.83928}, {0, 0, 0, 0.520543, 1.3316}, {0, 2, 3, 4, 6}},
    {NglAd, {0.381431, 0.639016, 0.931637, 1.37214, 2.42366}, {0, 0, 0, 0.818272, 1.8486}, {1, 2, 4, 5, 7}},
    {TotalNgl, {0.771447, 1.18649, 1.61806, 2.22106, 3.53215}, {0, 0, 0, 1.47526, 2.84798}, {3, 5, 6, 8, 11}},
};

TEST(WorkedExample, FirstTable) {
  Assessed a;
  Assess({}, 'Y', a);
  // An assertion that ends the test, since after a stopped run the comparisons below would only
  // report a long list of unfilled fields.
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  for (const FirstTableRow& row : FirstTable) {
    const CommodityResult& r = a.results[row.k];
    const std::string k = std::to_string(row.k);
    ExpectSix(r.AccumProb, row.accumProb, k + " AccumProb");
    ExpectSix(r.CondPlayProb, row.condPlayProb, k + " CondPlayProb");
    ExpectSix(r.UncondPlayProb, row.uncondPlayProb, k + " UncondPlayProb");
    ExpectSix(r.PlayPotentialCutoff, row.cutoff, k + " PlayPotentialCutoff");
    ExpectSix(r.SizeMean, row.sizeMean, k + " SizeMean");
    ExpectSix(r.NumMean, row.numMean, k + " NumMean");
    ExpectSix(r.CondBPlayMean, row.condBMean, k + " CondBPlayMean");
    ExpectSix(r.CondBPlaySD, row.condBSD, k + " CondBPlaySD");
    ExpectSix(r.LnMu, row.lnMu, k + " LnMu");
    ExpectSix(r.LnSigma, row.lnSigma, k + " LnSigma");
    ExpectSix(r.UncondPlayMean, row.uncondMean, k + " UncondPlayMean");
    ExpectSix(r.UncondPlaySD, row.uncondSD, k + " UncondPlaySD");
  }
}

TEST(WorkedExample, SecondTableWithCountFractiles) {
  Assessed a;
  Assess({}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  for (const SecondTableRow& row : SecondTable) {
    const CommodityResult& r = a.results[row.k];
    const std::string k = std::to_string(row.k);
    for (int i = 0; i < 5; ++i) {
      ExpectSix(r.CondBFractiles[i + 1], row.condB[i], k + " (B) fractile " + std::to_string(i));
      ExpectSix(r.UncondFractiles[i + 1], row.uncond[i], k + " fractile " + std::to_string(i));
      EXPECT_EQ(r.NumFractiles[i + 1], row.counts[i]) << k << " count fractile " << i;
    }
    // The end places stay 0 in this play, where no commodity has an AccumProb of 1.
    // EveryAccumulationHoldsOil shows the count ends filled, with 2 and 14.
    EXPECT_EQ(r.CondBFractiles[0], 0);
    EXPECT_EQ(r.CondBFractiles[6], 0);
    EXPECT_EQ(r.NumFractiles[0], 0);
    EXPECT_EQ(r.NumFractiles[6], 0);
  }
}

// Ten fields of every commodity to the last bit. The expected values come from
// a separate evaluation of the same formulas in IEEE doubles (each written
// left to right, a square as one factor, "x (1/3)" as a multiplication by the
// constant 1/3, the smaller of two cutoffs at reduced precision); that
// evaluation also reproduces the worked example's two tables. A formula
// regrouped or reordered changes the last bits, which the six digits of the
// tables cannot show.
struct LastBitRow {
  // The values are matched by position with the list in ExpectLastBits, so a value added or moved
  // here must be added or moved there too.
  Commodity k;
  std::array<double, 10> values;  // SizeVar, CondBPlayVar, LnMu, LnSigma, UncondPlayVar,
                                  // PlayPotentialCutoff, CondPlayProb, UncondPlayProb, (B) F05, F05
};

// Taking the rows as a reference to an array of CommodityCount makes a table of another length
// fail to compile.
void ExpectLastBits(const CommodityResults& results, const LastBitRow (&rows)[CommodityCount]) {
  for (const LastBitRow& row : rows) {
    const CommodityResult& r = results[row.k];
    const double actual[10] = {r.SizeVar,           r.CondBPlayVar,        r.LnMu,         r.LnSigma,
                               r.UncondPlayVar,     r.PlayPotentialCutoff, r.CondPlayProb, r.UncondPlayProb,
                               r.CondBFractiles[5], r.UncondFractiles[5]};
    // Exact equality is intended. A tolerance would let a regrouped formula through.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(actual[i], row.values[i]) << "commodity " << row.k << " value " << i;
  }
}

TEST(WorkedExample, WrittenFormulasToTheLastBit) {
  // Hexadecimal literals give the bits of the doubles without any decimal rounding. Rows that look
  // like copies need not be: NglAd is oil scaled by a constant, which leaves LnSigma unchanged on
  // paper, yet its value ends in d1 and oil's in d2 because the scaled numbers round differently.
  // Do not fill one row from another. Fusing a multiplication with an addition can also change
  // these bits.
  const LastBitRow rows[CommodityCount] = {
      {Oil,
       {0x1.10f513314f6d9p+5, 0x1.30e4f6f220e34p+8, 0x1.8a6e66135cdf7p+1, 0x1.367f1e96b87d2p-1, 0x1.3c1ab422dcceep+8,
        0x1.8p+0, 0x1.f55255c5a8443p-1, 0x1.b124524c9161dp-2, 0x1.e4bb35e347723p+5, 0x1.71b849e1348c0p+5}},
      {NaGas,
       {0x1.0f7f1c71c71c6p+7, 0x1.92532f26b9a93p+9, 0x1.aef886d3b02b8p+1, 0x1.5ebcaa613f453p-1, 0x1.5ac9d07c84b60p+9,
        0x1.4p+1, 0x1.de146e635c58ap-1, 0x1.9d0f9ac4708e2p-2, 0x1.6fdb613595c8fp+6, 0x1.0a5201f19e7e1p+6}},
      {AdGas,
       {0x1.10f513314f6d9p+5, 0x1.30e4f6f220e34p+8, 0x1.8a6e66135cdf7p+1, 0x1.367f1e96b87d2p-1, 0x1.3c1ab422dcceep+8,
        0x1.8p+0, 0x1.f55255c5a8443p-1, 0x1.b124524c9161dp-2, 0x1.e4bb35e347723p+5, 0x1.71b849e1348c0p+5}},
      {TotalGas,
       {0x1.5919abc865776p+6, 0x1.1bfeddc6b22e8p+10, 0x1.fc618b1d212acp+1, 0x1.096480e99f4f0p-1, 0x1.73911149a96c8p+10,
        0x1.8p+1, 0x1.ffbd1a12b50bap-1, 0x1.ba246872778f3p-2, 0x1.fe0c8d0f774d9p+6, 0x1.96c68c623cf99p+6}},
      {NglNa,
       {0x1.bcd1e5b1cfd94p-5, 0x1.4995a7a67b6bep-2, -0x1.1712929c463dfp-1, 0x1.5ebcaa613f453p-1, 0x1.1c16c91a3abeep-2,
        0x1.999999999999ap-5, 0x1.de146e635c58ap-1, 0x1.9d0f9ac4708e2p-2, 0x1.d6db5db53a9acp+0, 0x1.54e3d98731451p+0}},
      {NglAd,
       {0x1.bf36998188475p-5, 0x1.f389fa2d44380p-2, -0x1.195b96b7bf3bfp-3, 0x1.367f1e96b87d1p-1, 0x1.02f3e0fb61bcdp-1,
        0x1.eb851eb851eb8p-5, 0x1.f55255c5a8443p-1, 0x1.b124524c9161dp-2, 0x1.363a5fed9e5d7p+1, 0x1.d93dcf34be23fp+0}},
      // The cutoff is the smaller of 0.1 and 0.2 at reduced precision: 0.10000000000002274.
      {TotalNgl,
       {0x1.be8b10cbfe28ap-5, 0x1.a4a7cb6ea2714p-1, 0x1.ab73872c469cfp-2, 0x1.fbccd3a0d8e25p-2, 0x1.2a1a73abd34fap+0,
        0x1.999999999a000p-4, 0x1.ffbd1a12b50bap-1, 0x1.ba246872778f3p-2, 0x1.c41d63e4be97fp+1, 0x1.6c8a9d49ce251p+1}},
  };
  Assessed a;
  // Count fractiles are not among the ten values, so they are not asked for.
  Assess({}, 'N', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  ExpectLastBits(a.results, rows);
}

TEST(UnevenPlay, WrittenFormulasToTheLastBit) {
  // Probabilities, sizes, counts, ratios, subplay and cutoffs without round
  // values: every product and quotient rounds.
  const std::vector<std::pair<int, std::string>> changes = {
      {8, "0.35"},  {9, "0.73"}, {10, "0.91"}, {11, "0.5"}, {12, "0.85"}, {13, "0.27"},  {14, "0.13"},
      {15, "0.77"}, {16, "1.9"}, {17, "3.3"},  {18, "7.1"}, {19, "19.7"}, {20, "77.7"},  {21, "0.01"},
      {22, "0.37"}, {23, "2.2"}, {24, "9.9"},  {25, "31"},  {26, "101"},  {27, "999.9"}, {34, "3"},
      {35, "7"},    {36, "11"},  {37, "19"},   {38, "41"},  {39, "77"},   {40, "133"},   {41, "777"},
      {42, "3.3"},  {43, "9.1"}, {44, "88.8"}, {45, "2.2"}, {46, "44.4"},
  };
  // The cutoffs can be followed by hand: oil is 2.2 x 0.888 = 1.9536, AdGas is that x 0.777 =
  // 1.518, and TotalGas is 3 x 1.518 = 4.554, smaller than 3 x 39.427 for the other gas. The zeros
  // at the end of the TotalGas and TotalNgl cutoffs come from the reduced precision of that choice
  // and are part of the expected result.
  const LastBitRow rows[CommodityCount] = {
      {Oil,
       {0x1.f3655554ad198p+6, 0x1.f7ccccd7e5d46p+13, 0x1.2450e48f9c5bep+2, 0x1.9be46a092ef5dp-1, 0x1.90d52805a74b0p+11,
        0x1.f41f212d7731ap+0, 0x1.fe3ffbd9e21fap-1, 0x1.935c7ad3efc38p-4, 0x1.6ba61ba1a44c6p+8, 0x1.833798335ba4ap+6}},
      {NaGas,
       {0x1.60df7b9b1854cp+15, 0x1.9b43a6114acebp+17, 0x1.5e28b0b888375p+2, 0x1.e96f12ded19ecp-1, 0x1.844df1fb6afaep+14,
        0x1.3b6ae7d566cf4p+5, 0x1.5aebec830f3bbp-1, 0x1.123f55eb91946p-4, 0x1.284534f7e0afep+10, 0x1.4ae008bcb9b42p+7}},
      {AdGas,
       {0x1.2d7fef6c04246p+6, 0x1.30289ea2eb0fdp+13, 0x1.142af70bf0154p+2, 0x1.9be46a092ef5dp-1, 0x1.e3fd13970adb9p+10,
        0x1.8498300d0e059p+0, 0x1.fe3ffbd9e21fap-1, 0x1.935c7ad3efc38p-4, 0x1.1a8e1f3296716p+8, 0x1.2cde241579203p+6}},
      {TotalGas,
       {0x1.af128e633b6b9p+12, 0x1.c6208849ab8d4p+17, 0x1.5dfc81a39581bp+2, 0x1.f3e4d97563568p-1, 0x1.1adb503588bf0p+15,
        0x1.23722409ca000p+2, 0x1.fef9854c16311p-1, 0x1.93ef265dd1b9fp-4, 0x1.288b19e857452p+10, 0x1.db8f75c05b060p+7}},
      {NglNa,
       {0x1.f7ae86d608e0cp-2, 0x1.2583935aa84bcp+1, -0x1.f0d7e2ee949c3p-3, 0x1.e96f12ded19edp-1, 0x1.1520bc1d120d2p-2,
        0x1.0a76fc60b9285p-3, 0x1.5aebec830f3bbp-1, 0x1.123f55eb91946p-4, 0x1.f4940fc466bd6p+1, 0x1.1785f7d0ff2fbp-1}},
      {NglAd,
       {0x1.9910007b5b805p-8, 0x1.9cab86d1c10fap-1, -0x1.899545864c189p-2, 0x1.9be46a092ef5dp-1, 0x1.4853f3ebfa302p-3,
        0x1.c4a285cb366cep-7, 0x1.fe3ffbd9e21fap-1, 0x1.935c7ad3efc38p-4, 0x1.491ec8ff8852dp+1, 0x1.5e7363c8baf6ap-1}},
      {TotalNgl,
       {0x1.38b57d5018fd7p-4, 0x1.02abd814cef49p+2, 0x1.bf0e94b3023d2p-3, 0x1.c58b354346ac8p-1, 0x1.6d745266b45eep-1,
        0x1.5379e45868000p-5, 0x1.fef9854c16311p-1, 0x1.93ef265dd1b9fp-4, 0x1.587f6d195d5b8p+2, 0x1.444d5434e4958p+0}},
  };
  Assessed a;
  Assess(changes, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  ExpectLastBits(a.results, rows);
  // Count fractiles of the same evaluation.
  EXPECT_EQ(a.results[Oil].NumFractiles, (SevenCounts{0, 2, 5, 10, 21, 42, 0}));
  // NaGas has a CondPlayProb of about 0.678, the chance of at least one such accumulation. That is
  // below 0.95 and 0.75, so F95 and F75 are 0, and above 0.5, so the median is 1.
  EXPECT_EQ(a.results[NaGas].NumFractiles, (SevenCounts{0, 0, 0, 1, 2, 6, 0}));
  EXPECT_EQ(a.results[TotalGas].NumFractiles, (SevenCounts{0, 3, 6, 11, 24, 46, 0}));
}

TEST(WorkedExample, SetupScalesThePlay) {
  Assessed a;
  Assess({}, 'N', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  // The sizes and the scale are powers of two, so scaling rounds nothing and exact comparison
  // holds.
  EXPECT_EQ(a.play.OilSize, (SevenReals{0.5, 1, 2, 4, 8, 16, 32}));
  EXPECT_EQ(a.play.GasSize, (SevenReals{1, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(a.play.OilCutoff, 1.5);
  EXPECT_EQ(a.play.GasCutoff, 2.5);
  // A scaled ratio of 1 is what makes the AdGas rows of the tables equal the Oil rows.
  EXPECT_EQ(a.play.GasOilRatio, 1);
  EXPECT_EQ(a.play.MinAccum, 2);
  EXPECT_EQ(a.play.UnitFactor, 1);
}

TEST(WorkedExample, NoCountFractilesWithN) {
  Assessed a;
  Assess({}, 'N', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  // With 'N' the counts keep their zeros, and the counter of the progress display is not touched
  // either.
  for (const CommodityResult& r : a.results) EXPECT_EQ(r.NumFractiles, (SevenCounts{}));
  EXPECT_TRUE(a.progress.counters.empty());
  ExpectSix(a.results[Oil].UncondPlayMean, 11.7126, "the rest is computed");
}

TEST(WorkedExample, ProgressLines) {
  Assessed a;
  Assess({}, 'Y', a);
  // The whole list is compared, so a missing, extra or reordered event fails. Both totals come
  // after the parts they are mixed from: TOTAL GAS after the two gases and TOTAL NGL after the two
  // NGL estimates. The order differs from that of the aggregation data file, which puts TotalNgl
  // before its parts.
  const std::vector<std::string> expected = {
      "begin C:\\WORK\\PLAY.DAT",
      "label    OIL   ",
      "end",
      "label    NONASSOCIATED GAS   ",
      "end",
      "label    ASSOCIATED-DISSOLVED GAS   ",
      "end",
      "label    TOTAL GAS   ",
      "end",
      "label    NGL for NONASSOCIATED GAS   ",
      "end",
      "label    NGL for ASSOCIATED-DISSOLVED GAS   ",
      "end",
      "label    TOTAL NGL   ",
      "end",
      "done",
  };
  EXPECT_EQ(a.progress.events, expected);
  // Each commodity's counter ends at the sum of its five count fractiles.
  EXPECT_EQ(a.progress.counters, (std::vector<int>{19, 15, 19, 33, 15, 19, 33}));
}

// Every field of a commodity record, for comparisons of whole records.
std::vector<double> Fields(const CommodityResult& r) {
  // A field added to the record must be added here as well, or the whole-record comparisons will
  // pass without looking at it. Failures in ExpectSameRecord give the position in this list: 0 to
  // 23 are the single values in the order written, followed by the (B) fractiles, the
  // unconditional fractiles and the counts.
  std::vector<double> f = {
      r.AccumProb,      r.CondPlayProb,  r.UncondPlayProb, r.SizeMean,      r.SizeVar,      r.SizeSD,
      r.CondBAccumMean, r.CondBAccumVar, r.CondBAccumSD,   r.NumMean,       r.NumVar,       r.NumSD,
      r.CondPlayMean,   r.CondPlayVar,   r.CondPlaySD,     r.CondBPlayMean, r.CondBPlayVar, r.CondBPlaySD,
      r.LnMu,           r.LnSigma,       r.UncondPlayMean, r.UncondPlayVar, r.UncondPlaySD, r.PlayPotentialCutoff};
  for (double v : r.CondBFractiles) f.push_back(v);
  for (double v : r.UncondFractiles) f.push_back(v);
  for (std::int16_t v : r.NumFractiles) f.push_back(v);
  return f;
}

void ExpectAllZero(const CommodityResult& r, const std::string& what) {
  // Exact zeros, because a commodity the play does not hold is expected to be left out of the
  // calculation, not computed to something small.
  for (double v : Fields(r)) EXPECT_EQ(v, 0) << what;
}

// The same record to rounding: a mixture with one weight 0 gives the other
// size, but its variance passes through (V + M^2) - M^2.
void ExpectSameRecord(const CommodityResult& a, const CommodityResult& b, const std::string& what) {
  // The tolerance is absolute near zero and relative for large values: 1e-12 for an expected 0,
  // about 1e-9 for 1000. The counts are whole numbers and are compared again exactly.
  const std::vector<double> fa = Fields(a), fb = Fields(b);
  for (std::size_t i = 0; i < fa.size(); ++i)
    EXPECT_NEAR(fa[i], fb[i], 1e-12 * (1 + std::fabs(fb[i]))) << what << " field " << i;
  EXPECT_EQ(a.NumFractiles, b.NumFractiles) << what;
}

TEST(SpecialPlays, NoGas) {
  Assessed a;
  Assess({{13, "0"}}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  ExpectAllZero(a.results[NaGas], "NaGas");
  ExpectAllZero(a.results[NglNa], "NglNa");
  ExpectSameRecord(a.results[TotalGas], a.results[AdGas], "TotalGas");
  ExpectSameRecord(a.results[TotalNgl], a.results[NglAd], "TotalNgl");
  // Without this check, records that were all zero would satisfy every comparison above.
  EXPECT_GT(a.results[AdGas].UncondPlayMean, 0);
}

TEST(SpecialPlays, OnlyGas) {
  Assessed a;
  // The mirror image of NoGas: at probability 1 oil vanishes, and with it the dissolved gas and
  // its NGL, which are both derived from oil.
  Assess({{13, "1"}}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  ExpectAllZero(a.results[Oil], "Oil");
  ExpectAllZero(a.results[AdGas], "AdGas");
  ExpectAllZero(a.results[NglAd], "NglAd");
  ExpectSameRecord(a.results[TotalGas], a.results[NaGas], "TotalGas");
  ExpectSameRecord(a.results[TotalNgl], a.results[NglNa], "TotalNgl");
  EXPECT_GT(a.results[NaGas].UncondPlayMean, 0);
}

TEST(SpecialPlays, NoNgl) {
  Assessed a;
  Assess({{42, "0"}, {43, "0"}}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  ExpectAllZero(a.results[NglNa], "NglNa");
  ExpectAllZero(a.results[NglAd], "NglAd");
  ExpectAllZero(a.results[TotalNgl], "TotalNgl");
  ExpectSix(a.results[TotalGas].UncondPlayMean, 27.5076, "gas as in the worked example");
}

TEST(SpecialPlays, NoDissolvedGasAndNoGasStops) {
  Assessed a;
  Assess({{41, "0"}, {13, "0"}}, 'Y', a);
  EXPECT_EQ(a.end.kind, EndKind::Fatal);
  // The text is compared in full because it is the message a caller of the assessment receives.
  EXPECT_EQ(a.end.message, "Zero divisor Mean2 in LognormParam");
  // It stops in the total gas estimate.
  ASSERT_GE(a.progress.events.size(), 2u);
  // The last event is the label with no "end" after it, which shows that the stop came inside this
  // estimate. The size assertion before it keeps back() from being called on an empty list.
  EXPECT_EQ(a.progress.events.back(), "label    TOTAL GAS   ");
}

TEST(SpecialPlays, NoDissolvedGasWithGas) {
  Assessed a;
  Assess({{41, "0"}}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  const CommodityResult& adGas = a.results[AdGas];
  // A fresh record is all zeros, so after the three assignments it describes the expected one
  // completely: AdGas keeps oil's probabilities, because the accumulations exist, and has no
  // amounts.
  CommodityResult probabilitiesOnly;
  probabilitiesOnly.AccumProb = a.results[Oil].AccumProb;
  probabilitiesOnly.CondPlayProb = a.results[Oil].CondPlayProb;
  probabilitiesOnly.UncondPlayProb = a.results[Oil].UncondPlayProb;
  EXPECT_EQ(Fields(adGas), Fields(probabilitiesOnly));
  ExpectSix(adGas.AccumProb, 0.51, "AdGas AccumProb");
  // NGL from associated-dissolved gas is skipped as well.
  EXPECT_EQ(a.results[NglAd].UncondPlayMean, 0);
  // The total still has nonassociated gas to rest on, which is why this play completes.
  EXPECT_GT(a.results[TotalGas].UncondPlayMean, 0);
}

TEST(SpecialPlays, EveryAccumulationHoldsOil) {
  // No gas and the oil cutoff at F100 (1, scaled to 0.5): AccumProb 1.
  Assessed a;
  Assess({{13, "0"}, {45, "1"}}, 'Y', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  const CommodityResult& oil = a.results[Oil];
  EXPECT_EQ(oil.AccumProb, 1);
  EXPECT_EQ(oil.CondPlayProb, 1);
  // The play then holds at least MinAccum oil accumulations, each no smaller than the cutoff. With
  // an AccumProb below 1 a single accumulation is possible, and the cutoff is not multiplied, as
  // with 1.5 in the worked example.
  EXPECT_EQ(oil.PlayPotentialCutoff, 1);  // 0.5 x MinAccum 2
  // Every accumulation counts as oil, so the count fractiles are the play's own numbers of
  // accumulations, both ends included.
  EXPECT_EQ(oil.NumFractiles, (SevenCounts{2, 4, 6, 8, 10, 12, 14}));
  EXPECT_NEAR(oil.UncondPlayProb, 0.432, 1e-15);  // 0.72 x 1 x 0.6
  EXPECT_EQ(a.results[AdGas].PlayPotentialCutoff, 1);
  EXPECT_EQ(a.results[TotalGas].PlayPotentialCutoff, 1);
}

TEST(SpecialPlays, LevelFirstSizeIntervalKeepsItsProbability) {
  // Oil sizes 2, 2, 4, 8, 16, 32, 64 (F100 = F95) with the cutoff 1, raised to
  // F100; 5, 10, 15, 20, 25, 30, 40 accumulations; gas probability 0.3; the
  // whole play in the subplay. By hand, along the chain:
  // - Pcutoff = 1 (cutoff at or below F100), AccumProb = 0.7 x 1 = 0.7;
  // - SizeMean 12.4 and SizeVar 133.906667, the whole histogram (VarMoments);
  // - CondAccumMean = 0.05 x 7 + 0.2 x 12 + 0.25 x 17 + 0.25 x 22 + 0.2 x 27
  //   + 0.05 x 34.5 = 19.625 (the mean of each interval's integers);
  // - NumMean = 0.7 x 19.625 = 13.7375, CondPlayMean = 13.7375 x 12.4 = 170.345;
  // - CondPlayProb = 1 - s, s = 0.05 x (0.3^5 + ... + 0.3^9) / 5 + 0.2 x
  //   (0.3^10 + ... + 0.3^14) / 5 + (smaller terms) = 3.4968e-5;
  // - (B) mean = 170.345 / (1 - 3.4968e-5) = 170.35096.
  // Leaving the first interval out gave SizeMean 12.3 and a (B) mean of 168.98.
  Assessed a;
  Assess({{13, "0.3"},
          {14, "2 "},
          {15, "2 "},
          {16, "4 "},
          {17, "8 "},
          {18, "16 "},
          {19, "32 "},
          {20, "64 "},
          {34, "5 "},
          {35, "10 "},
          {36, "15 "},
          {37, "20 "},
          {38, "25 "},
          {39, "30 "},
          {40, "40 "},
          {44, "100"},
          {45, "1"}},
         'N', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  const CommodityResult& oil = a.results[Oil];
  EXPECT_EQ(a.play.OilCutoff, 2);
  EXPECT_NEAR(oil.AccumProb, 0.7, 1e-15);
  // Interval midpoints by their probabilities: 0.05 x 2 + 0.2 x 3 + 0.25 x 6 + 0.25 x 12 + 0.2 x
  // 24 + 0.05 x 48 = 12.4. The level first interval supplies the 0.1.
  EXPECT_NEAR(oil.SizeMean, 12.4, 1e-12);
  // The mean square of an interval from a to b is (a^2 + ab + b^2) / 3, which for the level
  // interval is simply 4. The weighted sum is 287.666667, less 12.4^2 = 153.76.
  EXPECT_NEAR(oil.SizeVar, 133.906667, 1e-6);
  EXPECT_NEAR(oil.CondPlayMean, 170.345, 1e-9);
  // The hand value of s has five digits, which is what sets this tolerance.
  EXPECT_NEAR(oil.CondPlayProb, 1 - 3.4968e-5, 1e-9);
  EXPECT_NEAR(oil.CondBPlayMean, 170.35096, 1e-5);
}

TEST(SpecialPlays, LevelDepthRowCompletes) {
  Assessed a;
  // Equal depths give a variance of exactly 0, and this must not stop the run or change the
  // estimates.
  Assess({{28, "0.3 "}, {29, "0.3 "}, {30, "0.3 "}}, 'N', a);
  ASSERT_EQ(a.end.kind, EndKind::Normal) << a.end.message;
  EXPECT_EQ(a.play.OilDepthVar, 0);
  ExpectSix(a.results[Oil].UncondPlayMean, 11.7126, "depths do not enter the model");
}

TEST(PlayPotentialCutoffs, RulesByCommodity) {
  // P0 = 0.5 and P1 = 0.3 with cutoffs 2 and 7, MinAccum 3, G = 2, ratios 10 and 30.
  PlayInput play;
  play.OilCutoff = 2, play.GasCutoff = 7, play.MinAccum = 3, play.GasOilRatio = 2;
  play.NglNaRatio = 10, play.NglAdRatio = 30;
  // Called directly, without a play file: the two probabilities set next, with the cutoffs, ratios
  // and MinAccum of the play, are all the function is given to work from.
  CommodityResults r{};
  r[Oil].AccumProb = 0.5, r[NaGas].AccumProb = 0.3;
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[Oil].PlayPotentialCutoff, 2);
  EXPECT_EQ(r[NaGas].PlayPotentialCutoff, 7);
  // The oil cutoff times the gas/oil ratio, 2 x 2.
  EXPECT_EQ(r[AdGas].PlayPotentialCutoff, 4);
  EXPECT_EQ(r[TotalGas].PlayPotentialCutoff, 12);  // smaller of 2 x 2 x 3 and 7 x 3
  // The NGL ratios are per thousand: 7 x 10 / 1000 = 0.07, and for dissolved gas 4 x 30 / 1000 =
  // 0.12.
  EXPECT_NEAR(r[NglNa].PlayPotentialCutoff, 0.07, 1e-15);
  EXPECT_NEAR(r[NglAd].PlayPotentialCutoff, 0.12, 1e-15);
  // Both NGL parts carry the factor 3 of MinAccum: 0.12 x 3 and 0.07 x 3. The tolerance is wider
  // than for the others because reduced precision leaves an error far above 1e-15.
  EXPECT_NEAR(r[TotalNgl].PlayPotentialCutoff, 0.21, 1e-11);  // smaller of 0.36 and 0.21, reduced precision

  // The same records go into each following call, so the zeros below also show that the values of
  // the call before are overwritten and not left standing.
  r[Oil].AccumProb = 0;  // no oil: the gas cutoffs alone
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[Oil].PlayPotentialCutoff, 0);
  EXPECT_EQ(r[AdGas].PlayPotentialCutoff, 0);
  // With one kind of gas left there is no choice between two, and as its probability is 0.3 the
  // factor MinAccum drops out: 7, not 21.
  EXPECT_EQ(r[TotalGas].PlayPotentialCutoff, 7);
  EXPECT_NEAR(r[TotalNgl].PlayPotentialCutoff, 0.07, 1e-15);

  // The NGL total follows its own parts: oil and gas are both present again, but with one ratio at
  // 0 the total is the dissolved gas part alone, unmultiplied.
  r[Oil].AccumProb = 0.5, play.NglNaRatio = 0;  // no NGL from nonassociated gas
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[NglNa].PlayPotentialCutoff, 0);
  EXPECT_NEAR(r[TotalNgl].PlayPotentialCutoff, 0.12, 1e-15);

  play.NglAdRatio = 0;
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[TotalNgl].PlayPotentialCutoff, 0);

  // At probability 1 the factor MinAccum returns for the gas itself, 7 x 3 = 21, and the total
  // takes the same value.
  r[Oil].AccumProb = 0, r[NaGas].AccumProb = 1;  // every accumulation gas: the smallest number's cutoff
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[NaGas].PlayPotentialCutoff, 21);
  EXPECT_EQ(r[TotalGas].PlayPotentialCutoff, 21);

  // Oil is still at 0 from the step before, so neither gas is left and the total falls back to 0.
  r[NaGas].AccumProb = 0;
  PlayPotentialCutoffs(play, r);
  EXPECT_EQ(r[TotalGas].PlayPotentialCutoff, 0);
}

}  // namespace
