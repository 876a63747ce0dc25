/*
 * Runs the tool on the standard streams, telling it whether standard error is a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "tool/zirkatool_cli.h"

int main(int argc, char** argv) { return RunZirkatool(argc, argv, std::cout, std::cerr, isatty(2) == 1); }
