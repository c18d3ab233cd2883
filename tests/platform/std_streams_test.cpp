// The standard streams at the start: closed descriptors 0 to 2 are taken by
// /dev/null before anything else can get their numbers, and a standard error
// whose reader has gone makes writes fail instead of ending the process.
#include "platform/std_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

bool IsDevNull(int fd) {
    struct stat null {}, st {};
    return stat("/dev/null", &null) == 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
           st.st_rdev == null.st_rdev;
}

// Runs `body` in a forked child; returns its exit code, or 128 + the signal
// that ended it.
template <typename Body>
int InChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StandardStreams, ClosedOnesAreTakenByDevNullBeforeAnyFileIsOpened) {
    // Each set of closed descriptors: bit n closes descriptor n.
    for (int closed = 1; closed < 8; ++closed) {
        SCOPED_TRACE(closed);
        const int code = InChild([closed] {
            for (int fd = 0; fd <= 2; ++fd)
                if (closed & (1 << fd)) close(fd);
            pf::OpenClosedStandardStreams();
            for (int fd = 0; fd <= 2; ++fd) {
                if ((closed & (1 << fd)) && !IsDevNull(fd)) return 10 + fd;
                if (fcntl(fd, F_GETFD) == -1) return 20 + fd;
            }
            // A file opened now gets a number above the standard streams.
            const int file = open("/dev/zero", O_RDONLY);
            return file > 2 ? 0 : 30;
        });
        EXPECT_EQ(code, 0);
    }
}

TEST(StandardStreams, OpenOnesAreLeftAsTheyAre) {
    const int code = InChild([] {
        int pipeFds[2];
        if (pipe(pipeFds) != 0 || dup2(pipeFds[1], 2) != 2) return 1;
        pf::OpenClosedStandardStreams();
        if (IsDevNull(2)) return 2;
        return write(2, "x", 1) == 1 ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
}

TEST(StandardStreams, AWriteToAStandardErrorNobodyReadsFailsWithoutEndingTheProcess) {
    const int code = InChild([] {
        int pipeFds[2];
        if (pipe(pipeFds) != 0 || dup2(pipeFds[1], 2) != 2) return 1;
        close(pipeFds[0]);  // the reader has gone
        pf::IgnoreBrokenPipes();
        const ssize_t written = write(2, "orvante: a line\n", 16);
        return written == -1 && errno == EPIPE ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
