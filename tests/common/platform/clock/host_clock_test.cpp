// The host clock and SOURCE_DATE_EPOCH.
#include "common/platform/clock/host_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace {

// Sets SOURCE_DATE_EPOCH (or unsets it) for one test and puts back what was there.
class SourceDateEpoch {
 public:
  explicit SourceDateEpoch(const char* value) {
    const char* before = getenv("SOURCE_DATE_EPOCH");
    had_ = before != nullptr;
    if (had_) before_ = before;
    if (value)
      setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }
  ~SourceDateEpoch() {
    if (had_)
      setenv("SOURCE_DATE_EPOCH", before_.c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }

 private:
  bool had_ = false;
  std::string before_;
};

bool SameReading(const ClockReading& a, const ClockReading& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

TEST(HostClockNow, SourceDateEpochFixesTheReadingInUtc) {
  struct Case {
    const char* value;
    ClockReading reading;
  } cases[] = {
      {"0", {1970, 1, 1, 0, 0, 0}},
      {"1000000000", {2001, 9, 9, 1, 46, 40}},
      // 1991-09-30 is day 7942 since 1970-01-01 (21 years, 5 of them leap, and 272 days): 7942 x 86400 + 14 x 3600 + 2
      // x 60 + 3.
      {"686239323", {1991, 9, 30, 14, 2, 3}},
      // The last second of 9999: the years 1970 to 9999 are 8030 of 365 days
      // and 1947 leap days (2007 multiples of 4 from 1972 to 9996, less the
      // 60 centuries from 2100 to 9900 that are no multiples of 400), 2932897
      // days, whose last second is 2932897 x 86400 - 1.
      {"253402300799", {9999, 12, 31, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    SourceDateEpoch epoch(c.value);
    EXPECT_TRUE(SameReading(HostClockNow(), c.reading)) << c.value;
  }
}

// Unset, empty or not a whole number of seconds: the clock of now.
TEST(HostClockNow, WithoutAUsableValueTheClockIsNow) {
  for (const char* value :
       {static_cast<const char*>(nullptr), "", "12x", "-5", " 7", "1.5", "253402300800", "99999999999999999999"}) {
    SourceDateEpoch epoch(value);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(HostClockNow().year, local.tm_year + 1900) << (value ? value : "unset");
  }
}

// The one rule the clock reads SOURCE_DATE_EPOCH by also tells which texts are refused:
// those set but none of its numbers; unset or empty is no setting.
TEST(SourceDateEpochRefused, TheTextsTheClockCannotRead) {
  const struct {
    const char* value;
    bool refused;
  } cases[] = {{nullptr, false}, {"", false},   {"0", false},  {"686239323", false}, {"253402300799", false},
               {"12x", true},    {"-5", true},  {" 7", true},  {"1.5", true},        {"253402300800", true},
               {"1e9", true},    {"abc", true}, {"0x10", true}};
  for (const auto& c : cases) {
    SourceDateEpoch epoch(c.value);
    const std::optional<std::string> refused = SourceDateEpochRefused();
    EXPECT_EQ(refused.has_value(), c.refused) << (c.value ? c.value : "unset");
    if (refused) {
      EXPECT_EQ(*refused, c.value);
    }
  }
}

}  // namespace
