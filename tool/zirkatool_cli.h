#pragma once
// zirkatool's command line: the commands of tool_commands.h, one subcommand each.
// Exit codes: 0 success, 1 a play or an aggregation refused by its checks
// (or a file that is not of its kind), 2 a usage error, 8 not enough memory,
// 20 a check that flagged a fractile with --fail-on-flags, otherwise the
// number of the first input or output failure (101 also when standard
// output cannot be written whole).
#include <chrono>
#include <istream>
#include <ostream>

// What zirkatool runs on: in, read for an input named "-"; out, the tables,
// JSON and an output named "-", flushed and checked at the end; err, the
// messages, their control characters shown visibly, and, when progressLine
// is set (standard error is a terminal), a progress line rewritten in place
// once a work has taken progressAfter.
struct ToolStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool progressLine = false;
  std::chrono::milliseconds progressAfter{1000};
};

int RunZirkatool(int argc, const char* const* argv, const ToolStreams& streams);
// The same with nothing on standard input.
int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine);
