// Writes the data folder: every picture of the table, the two sound
// effects and the two pieces of music, under IMAGE/, SOUND/ and MIDI/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

// Creates any missing parent folders; the error code is ignored, so a folder that cannot be made
// shows up as the open below failing.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "orvante_assetgen: cannot create %s\n", path.string().c_str());
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    // Checked after close so that a failed write or final flush is reported, not only a failed
    // open.
    if (!f) {
        std::fprintf(stderr, "orvante_assetgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteDataFolder(const std::string& root) {
    const std::filesystem::path base(root);
    bool ok = true;
    for (int i = 0; i < kPictureRowCount; ++i) {
        const PictureRow& p = kPictures[i];
        Canvas c = MakeCanvas(p.w, p.h);
        p.draw(c, p.variant);
        // WriteFile comes before && ok so every file is still attempted after a failure; the other
        // order would short-circuit and skip the rest.
        ok = WriteFile(base / p.path, EncodeBmp(c)) && ok;
    }
    ok = WriteFile(base / "SOUND/SHOT.WAV", MakeShotWave()) && ok;
    ok = WriteFile(base / "SOUND/BOM.WAV", MakeBombWave()) && ok;
    ok = WriteFile(base / "MIDI/ST1.MID", MakeStageTheme()) && ok;
    ok = WriteFile(base / "MIDI/STEND.MID", MakeEndingTheme()) && ok;
    // True only when every picture, sound and piece was written.
    return ok;
}

}  // namespace ag
