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
  };
  for (const Case& c : cases) {
    SourceDateEpoch epoch(c.value);
    EXPECT_TRUE(SameReading(HostClockNow(), c.reading)) << c.value;
  }
}

// Unset, empty or not a whole number of seconds: the clock of now.
TEST(HostClockNow, WithoutAUsableValueTheClockIsNow) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "12x", "-5", " 7", "1.5"}) {
    SourceDateEpoch epoch(value);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(HostClockNow().year, local.tm_year + 1900) << (value ? value : "unset");
  }
}

}  // namespace
