#include "common/platform/clock/host_clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// The moment a text names as SOURCE_DATE_EPOCH: decimal digits only, from 0
// to LastSourceDateEpoch; nothing for any other text.
std::optional<std::time_t> SecondsOf(const char* text) {
  if (*text == '\0') return std::nullopt;
  long long seconds = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    seconds = 10 * seconds + (*c - '0');
    if (seconds > LastSourceDateEpoch) return std::nullopt;
  }
  return static_cast<std::time_t>(seconds);
}

// The moment SOURCE_DATE_EPOCH names; nothing when it is unset or names none.
std::optional<std::time_t> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  return text ? SecondsOf(text) : std::nullopt;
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

std::optional<std::string> SourceDateEpochRefused() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (!text || *text == '\0' || SecondsOf(text)) return std::nullopt;
  return std::string(text);
}
