// Starts a program with its start-up being timed: writes the monotonic time
// (nanoseconds) to STAMP_FILE, points the program's first-present hook at the
// same file and replaces itself with the program.  The file then holds the
// exec time and, once a frame is shown, the first-present time.
//
//   orvante_exec_stamp STAMP_FILE PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STAMP_FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    if (setenv("ORVANTE_FIRST_PRESENT_STAMP", argv[1], 1) != 0) return 2;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(fd, line, static_cast<size_t>(n)) != n) return 2;
    close(fd);
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
