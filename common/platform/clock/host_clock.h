#pragma once
// The host's clock. When SOURCE_DATE_EPOCH holds a whole number of seconds
// since 1970-01-01 00:00:00 UTC, that moment is the reading (in UTC), so that
// scripted runs write the same reports; otherwise the local time of now.
#include "common/clock_reading.h"

ClockReading HostClockNow();
