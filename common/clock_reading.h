#pragma once
// One reading of the clock: the date and the time of day, as a report's header shows them.
struct ClockReading {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
