#pragma once
// zirkatool's command line: the commands of tool_commands.h, one subcommand each.
// Exit codes: 0 success, 1 a play or an aggregation refused by its checks
// (or a file that is not of its kind), 2 a usage error, 8 not enough memory,
// otherwise the number of the first input or output failure (101 also when
// standard output cannot be written whole).
#include <ostream>

// out takes the tables and JSON, flushed and checked at the end; err the
// messages, their control characters shown visibly, and, when progressLine
// is set (standard error is a terminal), a progress line that is rewritten
// in place.
int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine);
