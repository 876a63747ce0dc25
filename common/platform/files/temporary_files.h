#pragma once
// The temporary files the program has made and not yet renamed or removed (a
// save in progress, an output written beside its final name). The handlers
// of the signals that end the program remove them, so an interrupted program
// leaves none behind.
#include <string>
#include <string_view>

// Creates a new file named like pattern, whose last six characters
// ("XXXXXX") become unique (mkostemp, mode 0600, close-on-exec), registers it
// and puts its name in path. Returns its descriptor, or -1 with errno set
// (ENAMETOOLONG for a name too long to keep, EMFILE when every place of the
// register is taken). Signals are held off meanwhile, so a handler never
// meets a half-written name.
int CreateTemporaryFile(std::string_view pattern, std::string& path);

// Takes a temporary file off the register once it has been renamed or removed.
void ForgetTemporaryFile(std::string_view path);

// Removes every registered temporary file. Safe in a signal handler: it only
// unlinks names kept in static buffers.
void RemoveTemporaryFiles() noexcept;
