// Opening a data file (a picture, a sound, a piece of music, a pack) for
// reading.  Only a regular file is read: a named pipe, a folder or a device
// standing where a data file should be fails exactly as a missing file does,
// and the open itself never waits (a pipe with no writer would otherwise hold
// the program for ever).
#pragma once

#include <cstdio>

namespace pf {

// The file at `path` opened for binary reading, or null when there is none,
// it cannot be opened, or it is not a regular file.  Close it with fclose.
std::FILE* OpenDataFile(const char* path);

}  // namespace pf
