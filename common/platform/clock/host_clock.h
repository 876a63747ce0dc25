#pragma once
// The host's clock. When SOURCE_DATE_EPOCH holds a whole number of seconds
// since 1970-01-01 00:00:00 UTC, that moment is the reading (in UTC), so that
// scripted runs write the same reports; otherwise the local time of now.
#include <optional>
#include <string>

#include "common/clock_reading.h"

// The largest moment a report's four-digit year can show: the last second of 9999.
constexpr long long LastSourceDateEpoch = 253402300799;

ClockReading HostClockNow();

// The text of SOURCE_DATE_EPOCH when it is set but is no whole number of
// seconds from 0 to LastSourceDateEpoch (the reading then falls back to the
// local time); nothing when it is unset, empty or such a number.
std::optional<std::string> SourceDateEpochRefused();
