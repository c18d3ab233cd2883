// See first_present.h.
#include "platform/first_present.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace pf {

void NoteFramePresented() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char* path = std::getenv(kFirstPresentStampVar);
    if (path == nullptr || path[0] == '\0') return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One short write on an append descriptor; a failed write only spoils
    // the measurement, so the game goes on regardless.
    const bool written = write(fd, line, static_cast<size_t>(n)) == n;
    close(fd);
    (void)written;
}

}  // namespace pf
