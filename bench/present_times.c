/* Preloaded into the real program by fps_under_xvfb.sh: each present of the
 * renderer writes the monotonic time it came back at, in nanoseconds, as one
 * line of the file named by PRESENT_TIMES_FILE.  The program itself is not
 * changed, so any build of it can be measured the same way. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*PresentFn)(void*);

void SDL_RenderPresent(void* renderer) {
    static PresentFn real;
    static int fd = -2;
    if (real == NULL) real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real != NULL) real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (fd == -2) {
        const char* path = getenv("PRESENT_TIMES_FILE");
        fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    }
    if (fd < 0) return;
    char line[32];
    int n = snprintf(line, sizeof line, "%llu\n",
                     (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec);
    if (n > 0 && write(fd, line, (size_t)n) < 0) fd = -1;
}
