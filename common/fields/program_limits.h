#pragma once
// What differs between the two programs in the pieces they share. Each
// program holds its own ProgramLimits and passes it, or the length that a
// piece needs, wherever a shared piece depends on it.
#include <cstddef>

// How the fatal-error line is drawn on row 24.
enum class FatalLineForm {
  WhiteRowBeepFirst,       // the row cleared white on black; the beep before the start attribute returns
  CurrentColoursBeepLast,  // the row cleared in the colours of the moment; the start attribute back before the beep
};

struct ProgramLimits {
  std::size_t fieldText;     // the longest text a field keeps (EditField)
  std::size_t fileMessage;   // the longest message shown while a file loads (ShowFileMessage)
  std::size_t fatalMessage;  // the longest FatalError message shown
  FatalLineForm fatalLine;
};
