/*
 * Passes the command line on and returns the tool's result.
 */
#include "tool/standard_streams.h"

int main(int argc, char** argv) { return RunZirkatoolOnStandardStreams(argc, argv); }
