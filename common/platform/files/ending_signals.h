#pragma once
// The signals that end a program, and those that would end it in the middle
// of a write. A program that writes files ignores SIGPIPE and SIGXFSZ, so
// that a write into a closed pipe or past the file size limit fails and is
// reported like any other failed write; and it handles every signal whose
// default action ends it, so that it can leave nothing behind (the
// registered temporary files, the terminal's modes) before it ends.

// SIGPIPE and SIGXFSZ ignored from now on.
void IgnoreSignalsOfFailingWrites();

// Sets handler for every signal whose default action ends the program (the
// real-time signals too; SIGKILL and SIGSTOP cannot be caught), with every
// signal held off while it runs. Only a signal whose action at the call is
// the default one gets the handler: one the parent ignores stays ignored,
// and a sanitizer's own handlers stay in place.
void HandleEndingSignals(void (*handler)(int));

// Puts back the actions HandleEndingSignals replaced.
void RestoreEndingSignals();
