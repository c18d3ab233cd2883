// The standard streams as the program finds them at its start.  A launcher or
// a daemon may start it with descriptors 0, 1 and 2 closed, or with standard
// error a pipe whose reader has gone; the program's one-line reports must
// then go nowhere, rather than into whatever file the program opens next or
// into a signal that ends it.
#pragma once

namespace pf {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file, socket or pipe opened later (the lock file, the X connection) can
// take one of their numbers and receive what is written to standard error.
// Called first thing in main, before anything opens a file.
void OpenClosedStandardStreams();

// Ignores SIGPIPE for the process: a write to a standard stream nobody reads
// then fails with EPIPE instead of ending the program.  For a program that
// writes to no pipe of its own (the game).
void IgnoreBrokenPipes();

}  // namespace pf
