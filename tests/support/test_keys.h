#pragma once
// The keys of the tests' key scripts, as the PC key stream gives them: an
// ordinary key is one code, an extended key a 0 and its scan code.
#include <string>

#include "common/platform/console/keys.h"
#include "support/test_console.h"

inline const std::string Ret = "\r";
inline const std::string Esc = "\x1B";
inline const std::string Bs = "\b";
inline const std::string Up = TestConsole::Ext(ScanUp);
inline const std::string Down = TestConsole::Ext(ScanDown);
inline const std::string Left = TestConsole::Ext(ScanLeft);
inline const std::string Right = TestConsole::Ext(ScanRight);
inline const std::string PgUp = TestConsole::Ext(ScanPgUp);
inline const std::string PgDn = TestConsole::Ext(ScanPgDn);
inline const std::string F1 = TestConsole::Ext(ScanF1);
