#pragma once
// Colour styles, the error beep, date and time texts and printing of copies.
#include <string>
#include <string_view>

#include "common/numeric/formatting.h"
#include "common/platform/console/console.h"

void NormalStyle(int colour);    // colour on black
void BarStyle(int colour);       // black on colour mod 8
void BlinkBarStyle(int colour);  // blinking black on colour mod 8
void Beep();                     // the error tone: returns after 300 ms, at once while a key waits
std::string TimeText();          // " 9:05:07"
std::string DateText();          // " 5-Mar-2026"
// Clears the current window and queues the file (a DOS name) for printing,
// once for each copy; digit is '1' to '9'.
void PrintCopies(std::string_view fileName, char digit);
