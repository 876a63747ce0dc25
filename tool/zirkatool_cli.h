#pragma once
// zirkatool's command line: the commands of tool_commands.h, one subcommand each.
// Exit codes: 0 success, 1 a play or an aggregation refused by its checks
// (or a file that is not of its kind), 2 a usage error, otherwise the number
// of the first input or output failure.
#include <ostream>

// out takes the tables and JSON, err the messages and, when progressLine is
// set (standard error is a terminal), a progress line that is rewritten in place.
int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine);
