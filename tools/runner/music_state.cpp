// The music as the runner reports it: which piece the game has open (taken from
// the commands it sends), whether it plays (asked of the sequencer, which a
// status query does not change) and the end-of-music notices that reached the
// game's window procedure (counted by the headless backend).
#include "tools/runner/runner.h"

#include "engine/el.h"
#include "platform/headless/headless.h"
#include "platform/sequencer.h"

#include <cstring>
#include <strings.h>

namespace hl = pf::headless;

namespace {

char openPiece[512];

// The command's first word is its verb: "open", "close", ...
bool VerbIs(const char* command, const char* verb) {
    while (*command == ' ' || *command == '\t') ++command;
    size_t n = std::strcspn(command, " \t");
    return n == std::strlen(verb) && strncasecmp(command, verb, n) == 0;
}

// `open "PATH" type sequencer alias midi`: the quoted path (or the word).
void TakePiece(const char* command) {
    const char* p = command;
    while (*p == ' ' || *p == '\t') ++p;
    p += 4;
    while (*p == ' ' || *p == '\t') ++p;
    size_t n;
    if (*p == '"') {
        ++p;
        n = std::strcspn(p, "\"");
    } else {
        n = std::strcspn(p, " \t");
    }
    if (n >= sizeof openPiece) n = sizeof openPiece - 1;
    std::memcpy(openPiece, p, n);
    openPiece[n] = '\0';
}

void OnCommand(const char* command, uint32_t result) {
    if (result != pf::kMciOk) return;
    if (VerbIs(command, "open")) TakePiece(command);
    if (VerbIs(command, "close")) openPiece[0] = '\0';
}

bool Playing() {
    if (openPiece[0] == '\0') return false;
    char reply[32] = {0};
    return pf::SendMciString("status midi mode", reply, sizeof reply) == pf::kMciOk &&
           std::strcmp(reply, "playing") == 0;
}

// The piece as the game names it: the path less the program's folder.
const char* PieceName() {
    const char* dir = elSystem::GetProgramDir();
    size_t n = std::strlen(dir);
    return std::strncmp(openPiece, dir, n) == 0 ? openPiece + n : openPiece;
}

void WriteJsonString(FILE* out, const char* text) {
    std::fputc('"', out);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\') std::fprintf(out, "\\%c", *p);
        else if (*p < 0x20) std::fprintf(out, "\\u%04x", *p);
        else std::fputc(*p, out);
    }
    std::fputc('"', out);
}

}  // namespace

void WatchMusic() {
    openPiece[0] = '\0';
    pf::SetMciObserver(OnCommand);
}

void WriteMusicFields(FILE* out) {
    std::fprintf(out, ",\"music.piece\":");
    WriteJsonString(out, PieceName());
    std::fprintf(out, ",\"music.playing\":%d,\"music.notices\":%d,\"music.endNotices\":%d", Playing() ? 1 : 0,
                 hl::MusicNoticeCount(), hl::MusicEndNoticeCount());
}

bool ReadMusicField(const char* name, double* value) {
    if (std::strcmp(name, "music.playing") == 0) *value = Playing() ? 1 : 0;
    else if (std::strcmp(name, "music.notices") == 0) *value = hl::MusicNoticeCount();
    else if (std::strcmp(name, "music.endNotices") == 0) *value = hl::MusicEndNoticeCount();
    else return false;
    return true;
}
