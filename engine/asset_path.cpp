// The path of a data file: the program's folder followed by the file's name.
#include <cstdio>

#include "engine/el.h"
#include "platform/platform.h"

namespace elSystem {

bool AssetPath(const char* name, char* path) {
    // The folder is taken whole, not as GetProgramDir cuts it to its buffer: a
    // folder longer than that buffer must make the path too long, never turn
    // into a shorter folder that exists too.
    const int n = std::snprintf(path, kAssetPathSize, "%s%s", pf::ProgramDir(), name ? name : "");
    if (n >= 0 && n < kAssetPathSize) return true;
    path[0] = '\0';
    return false;
}

}  // namespace elSystem
