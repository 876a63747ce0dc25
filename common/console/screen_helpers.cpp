/*
 * Turns colour numbers into screen attributes, clock readings into text and a digit into print
 * jobs. A style stays the console's current attribute until another call changes it.
 */
#include "common/console/screen_helpers.h"

#include <cstdio>

#include "common/constants.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"

void NormalStyle(int colour) { SetTextAttr(static_cast<unsigned char>(colour & 0x0F)); }

// The colour goes into the background bits with black text; % 8 drops the bright bit, so 11 gives
// 3 * 16 = 48.
void BarStyle(int colour) { SetTextAttr(static_cast<unsigned char>((colour % 8) * 16)); }

void BlinkBarStyle(int colour) { SetTextAttr(static_cast<unsigned char>(128 + (colour % 8) * 16)); }

void Beep() { SoundBell(); }

std::string TimeText() { return TimeText(ClockNow()); }
std::string DateText() { return DateText(ClockNow()); }

std::string TimeText(const ClockReading& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d", now.hour, now.minute, now.second);
  return text;
}

std::string DateText(const ClockReading& now) {
  // The clock gives months 1 to 12; entry 0 stands for anything else.
  const int month = now.month >= 1 && now.month <= 12 ? now.month : 0;
  char text[24];
  std::snprintf(text, sizeof text, "%2d-%s-%4d", now.day, MonthNames[month].data(), now.year);
  return text;
}

void PrintCopies(std::string_view fileName, char digit) {
  ClrScr();
  std::string hostPath;
  if (!HostPathOf(fileName, hostPath)) return;  // a name on another drive names no file to print
  // A digit character counts the copies: '3' submits three jobs, '0' none.
  for (int copy = 0; copy < digit - '0'; ++copy) SubmitPrintJob(hostPath);
}
