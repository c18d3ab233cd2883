// orvante_assetgen FOLDER: writes the game's data folder (IMAGE/, SOUND/,
// MIDI/) into FOLDER.  The same program always writes the same bytes.
#include <cstdio>

#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvante_assetgen FOLDER\n");
        return 2;
    }
    return ag::WriteDataFolder(argv[1]) ? 0 : 1;
}
