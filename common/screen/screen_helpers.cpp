/*
 * Packs colour numbers into console attribute bytes and hands sound, clock and print requests to
 * the platform.
 */
#include "common/screen/screen_helpers.h"

#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"

void NormalStyle(int colour) { SetTextAttr(static_cast<unsigned char>(colour & 0x0F)); }

// The background takes bits 4 to 6: colour 12 gives 4 * 16 = 64.
void BarStyle(int colour) { SetTextAttr(static_cast<unsigned char>((colour % 8) * 16)); }

// Adding 128 sets bit 7, the blink bit.
void BlinkBarStyle(int colour) { SetTextAttr(static_cast<unsigned char>(128 + (colour % 8) * 16)); }

void Beep() { SoundBell(); }

std::string TimeText() { return TimeText(ClockNow()); }
std::string DateText() { return DateText(ClockNow()); }

void PrintCopies(std::string_view fileName, char digit) {
  ClrScr();
  std::string hostPath;
  if (!HostPathOf(fileName, hostPath)) return;  // a name on another drive names no file to print
  // '3' queues three jobs, '0' none.
  for (int copy = 0; copy < digit - '0'; ++copy) SubmitPrintJob(hostPath);
}
