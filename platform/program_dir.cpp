// The folder of the running executable, from /proc/self/exe.
#include "platform/platform.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace pf {

const char* ProgramDir() {
    static char dir[PATH_MAX + 2];
    // A zeroed static buffer means no earlier call; once filled, even with the "./" fallback, it
    // is returned unchanged.
    if (dir[0] != '\0') return dir;
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        std::strcpy(dir, "./");
        return dir;
    }
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    // This keeps the final slash, so /opt/game/run becomes /opt/game/.
    if (slash != nullptr) slash[1] = '\0';
    std::strncpy(dir, path, sizeof dir - 1);
    return dir;
}

}  // namespace pf
