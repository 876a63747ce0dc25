/*
 * Yields one calendar reading, either of a fixed moment taken from the environment or of the
 * system clock, both broken down by the same conversion.
 */
#include "common/platform/clock/host_clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// The moment SOURCE_DATE_EPOCH names; nothing when it is unset or not a
// whole, non-negative number of seconds.
std::optional<std::time_t> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  // strtoll would skip leading blanks and accept a sign, so the first character must already be a
  // digit.
  if (!text || *text < '0' || *text > '9') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return static_cast<std::time_t>(seconds);
}

ClockReading ReadingOf(const std::tm& moment) {
  // tm counts years from 1900 and months from 0.
  return ClockReading{moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday,
                      moment.tm_hour,        moment.tm_min,     moment.tm_sec};
}

}  // namespace

ClockReading HostClockNow() {
  std::tm moment{};
  if (const std::optional<std::time_t> fixed = SourceDateEpoch()) {
    gmtime_r(&*fixed, &moment);
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &moment);
  }
  return ReadingOf(moment);
}
