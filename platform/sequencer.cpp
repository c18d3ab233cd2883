// The command-string MIDI sequencer on FluidSynth.  See sequencer.h.
#include "platform/sequencer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "platform/data_file.h"
#include "platform/loader_thread.h"
#include "platform/missing_piece.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/smf.h"
#include "platform/synth_library.h"

namespace pf {
namespace {

const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};
// The paths looked at, in order (the list above unless a test set others).
const char* const* soundFontPaths = kSoundFonts;
int soundFontCount = static_cast<int>(std::size(kSoundFonts));

// The synthesiser's own gain is low (0.2) for a full orchestra; the pieces here
// are a few voices, so they are lifted to sit beside the effects (which peak at
// -6 dBFS), no higher, so that the saturating mix of both seldom clips.
constexpr double kMusicGain = 0.5;
constexpr int kRenderChunk = 256;
// How far the soundfont loader steps back from the start-up for the processor.
constexpr int kLoaderNice = 10;

struct MidiDevice {
    bool open = false;
    char alias[64] = {};
    fluid_player_t* player = nullptr;
    uint32_t totalTicks = 0;
    bool playing = false;
    bool notifyPending = false;
};

// The synthesiser's library; set by the loader, used only once synth is made.
const SynthLibrary* fs = nullptr;
fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
bool started = false;
char soundFont[128] = {};
MidiDevice device;
// Makes the synthesiser and reads the soundfont.  While it runs it alone
// touches settings, synth and soundFont; every reader joins it first.
LoaderThread loader;

float renderLeft[kRenderChunk];
float renderRight[kRenderChunk];

// The player reads its file on the first block it renders after a play.  That
// block is rendered by the command itself, on the game thread, and kept here
// for the callback to hand out first, so the callback never parses a file.
constexpr int kPrimeFrames = 64;
constexpr int kCarryFrames = 4 * kPrimeFrames;
float carryLeft[kCarryFrames];
float carryRight[kCarryFrames];
int carryCount = 0;  // frames waiting
int carryAt = 0;     // the next one to hand out

struct AudioLock {
    AudioLock() { LockAudio(); }
    ~AudioLock() { UnlockAudio(); }
};

// FluidSynth reports problems only through its log; the program writes
// nothing on the terminal, and bad files are refused before they reach it.
void DropLog(int, const char*, void*) {}

void PostNotify(uintptr_t code) { PostMessage(kMsgMciNotify, code, 0); }

// Ends the wait of a play asked with notify, with the given outcome.
void ResolveNotify(uintptr_t code) {
    if (!device.notifyPending) return;
    device.notifyPending = false;
    PostNotify(code);
}

// Stops a playing piece where it stands and silences its notes (audio lock held).
void Halt() {
    if (!device.playing) return;
    fs->playerStop(device.player);
    fs->allNotesOff(synth, -1);
    device.playing = false;
}

// The player's own end comes seconds after the last event; the piece ends
// when its tick reaches the end of its longest track.
void CheckEnd() {
    if (device.playing && device.player &&
        static_cast<uint32_t>(fs->playerGetCurrentTick(device.player)) >= device.totalTicks) {
        Halt();
        ResolveNotify(kMciNotifySuccessful);
    }
}

// Renders a first block of a play on the game thread (audio lock held).
void Prime() {
    if (carryCount + kPrimeFrames > kCarryFrames) return;
    fs->writeFloat(synth, kPrimeFrames, carryLeft + carryCount, 0, 1, carryRight + carryCount, 0, 1);
    carryCount += kPrimeFrames;
}

// Runs inside the audio callback with the audio lock held.
void RenderMusic(float* left, float* right, int frames, void*) {
    if (!device.open || !synth) return;
    if (carryAt < carryCount) {
        const int n = frames < carryCount - carryAt ? frames : carryCount - carryAt;
        for (int i = 0; i < n; ++i) {
            left[i] += carryLeft[carryAt + i];
            right[i] += carryRight[carryAt + i];
        }
        carryAt += n;
        if (carryAt == carryCount) carryAt = carryCount = 0;
        left += n;
        right += n;
        frames -= n;
        CheckEnd();
    }
    while (frames > 0) {
        const int n = frames < kRenderChunk ? frames : kRenderChunk;
        fs->writeFloat(synth, n, renderLeft, 0, 1, renderRight, 0, 1);
        for (int i = 0; i < n; ++i) {
            left[i] += renderLeft[i];
            right[i] += renderRight[i];
        }
        left += n;
        right += n;
        frames -= n;
        CheckEnd();
    }
}

// The synthesiser and its soundfont, made once by StartSequencer's loader.
void LoadSynth() {
    fs = OpenSynthLibrary();
    if (!fs) return;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fs->setLogFunction(level, DropLog, nullptr);
    settings = fs->newSettings();
    if (!settings) return;
    fs->settingsSetNum(settings, "synth.sample-rate", kMixRate);
    fs->settingsSetNum(settings, "synth.gain", kMusicGain);
    fs->settingsSetStr(settings, "player.timing-source", "sample");
    synth = fs->newSynth(settings);
    if (!synth) return;
    for (int i = 0; i < soundFontCount; ++i) {
        const char* path = soundFontPaths[i];
        if (access(path, R_OK) != 0) continue;
        if (fs->sfload(synth, path, 1) != FLUID_FAILED) {
            std::snprintf(soundFont, sizeof soundFont, "%s", path);
            return;
        }
    }
    ReportMissingPiece(MissingPiece::kSoundFont, "no soundfont could be read", soundFontPaths, soundFontCount,
                       "the music is silent");
}

// Waits until the loader has finished, if one is running.
void AwaitSynth() { AwaitLoader(&loader); }

// ---- command parsing: at most eight words, quotes keep blanks in a word.
constexpr int kMaxWords = 8;
constexpr int kWordBytes = 512;
struct Words {
    int count = 0;
    char word[kMaxWords][kWordBytes];
};

bool Split(const char* text, Words* w) {
    w->count = 0;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return true;
        if (w->count == kMaxWords) return false;
        char* out = w->word[w->count];
        int n = 0;
        if (*p == '"') {
            ++p;
            while (*p && *p != '"') {
                if (n == kWordBytes - 1) return false;
                out[n++] = *p++;
            }
            if (*p != '"') return false;
            ++p;
        } else {
            while (*p && *p != ' ' && *p != '\t') {
                if (n == kWordBytes - 1) return false;
                out[n++] = *p++;
            }
        }
        out[n] = 0;
        ++w->count;
    }
}

bool Is(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool Named(const char* name) { return device.open && Is(device.alias, name); }

void SetReply(char* reply, int size, const char* text) {
    if (!reply || size <= 0) return;
    std::snprintf(reply, static_cast<size_t>(size), "%s", text);
}

// Reads and checks the whole file; the buffer belongs to the caller.
uint32_t LoadFile(const char* path, uint8_t** data, size_t* size, SmfInfo* info) {
    std::FILE* f = OpenDataFile(path);
    if (!f) return kMciErrFileNotFound;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length <= 0 || static_cast<size_t>(length) > kSmfMaxBytes || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return kMciErrBadFile;
    }
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
    if (!bytes) {
        std::fclose(f);
        return kMciErrBadFile;
    }
    const size_t got = std::fread(bytes, 1, static_cast<size_t>(length), f);
    std::fclose(f);
    if (got != static_cast<size_t>(length) || !ValidateSmf(bytes, got, info)) {
        std::free(bytes);
        return kMciErrBadFile;
    }
    *data = bytes;
    *size = got;
    return kMciOk;
}

uint32_t Open(const Words& w) {
    // open PATH [type sequencer] [alias NAME]
    const char* path = w.word[1];
    const char* alias = path;
    for (int i = 2; i < w.count; i += 2) {
        if (i + 1 >= w.count) return kMciErrBadArguments;
        if (Is(w.word[i], "type")) {
            if (!Is(w.word[i + 1], "sequencer")) return kMciErrBadArguments;
        } else if (Is(w.word[i], "alias")) {
            alias = w.word[i + 1];
        } else {
            return kMciErrBadArguments;
        }
    }
    if (std::strlen(alias) >= sizeof device.alias) return kMciErrBadArguments;
    if (device.open) return kMciErrAliasInUse;  // one piece at a time
    AwaitSynth();
    if (!SoundDeviceOpen() || !synth) return kMciErrNoOutput;
    uint8_t* data = nullptr;
    size_t size = 0;
    SmfInfo info;
    const uint32_t result = LoadFile(path, &data, &size, &info);
    if (result != kMciOk) return result;
    {
        // The player hooks itself onto the synthesiser that the audio callback
        // is rendering, so it is made (and later deleted) under the audio lock.
        AudioLock lock;
        fluid_player_t* player = fs->newPlayer(synth);
        if (!player || fs->playerAddMem(player, data, size) != FLUID_OK) {
            if (player) fs->deletePlayer(player);
            std::free(data);
            return kMciErrBadFile;
        }
        device.open = true;
        std::memcpy(device.alias, alias, std::strlen(alias) + 1);  // length checked above
        device.player = player;
        device.totalTicks = info.totalTicks;
        device.playing = false;
        device.notifyPending = false;
    }
    std::free(data);  // the player keeps its own copy
    SetMusicRenderer(RenderMusic, nullptr);
    return kMciOk;
}

uint32_t Seek(const Words& w) {
    if (w.count != 4 || !Is(w.word[2], "to") || !Is(w.word[3], "start")) return kMciErrBadArguments;
    if (!Named(w.word[1])) return kMciErrNoDevice;
    AudioLock lock;
    Halt();
    ResolveNotify(kMciNotifyAborted);
    fs->playerSeek(device.player, 0);
    return kMciOk;
}

uint32_t Play(const Words& w) {
    bool notify = false;
    for (int i = 2; i < w.count; ++i) {
        if (!Is(w.word[i], "notify")) return kMciErrBadArguments;
        notify = true;
    }
    if (!Named(w.word[1])) return kMciErrNoDevice;
    AudioLock lock;
    ResolveNotify(kMciNotifySuperseded);
    if (!device.playing) {
        // A piece that already stands at its end starts again from the top.
        if (static_cast<uint32_t>(fs->playerGetCurrentTick(device.player)) >= device.totalTicks)
            fs->playerSeek(device.player, 0);
        fs->playerPlay(device.player);
        device.playing = true;
        Prime();
    }
    device.notifyPending = notify;
    return kMciOk;
}

uint32_t Stop(const Words& w) {
    if (w.count != 2) return kMciErrBadArguments;
    if (!Named(w.word[1])) return kMciErrNoDevice;
    AudioLock lock;
    Halt();
    ResolveNotify(kMciNotifyAborted);
    return kMciOk;
}

void CloseDevice() {
    AudioLock lock;
    ResolveNotify(kMciNotifyAborted);
    if (device.player) {
        fs->playerStop(device.player);
        fs->deletePlayer(device.player);
    }
    if (synth) fs->allSoundsOff(synth, -1);
    device = MidiDevice{};
    carryCount = carryAt = 0;
}

uint32_t Close(const Words& w) {
    if (w.count != 2) return kMciErrBadArguments;
    if (!Named(w.word[1])) return kMciErrNoDevice;
    CloseDevice();
    return kMciOk;
}

uint32_t Status(const Words& w, char* reply, int replySize) {
    if (w.count != 3 || !Is(w.word[2], "mode")) return kMciErrBadArguments;
    if (!Named(w.word[1])) return kMciErrNoDevice;
    bool playing;
    {
        AudioLock lock;
        playing = device.playing;
    }
    SetReply(reply, replySize, playing ? "playing" : "stopped");
    return kMciOk;
}

}  // namespace

void StartSequencer() {
    if (started) return;
    started = true;
    // The soundfont takes longer to read than everything else the first frame
    // needs, and no piece plays before the first open, which waits for it; so
    // it is read beside the start-up instead of in its way.
    static bool joinAtExit = false;
    if (!joinAtExit) {
        // A program that ends while the soundfont is still being read lets
        // the reading finish before the libraries are torn down.
        joinAtExit = std::atexit(AwaitSynth) == 0;
    }
    // Nothing on screen needs the music, so the loader (and the helper
    // threads the synthesiser's library starts for it, which inherit its
    // priority) gives way to the start-up on a busy processor.  Run in place,
    // for want of a thread, it is the start-up, and keeps its priority.
    StartLoader(&loader, LoadSynth, kLoaderNice);
}

void SetSoundFontPaths(const char* const* paths, int count) {
    AwaitSynth();  // a loader at work reads the list
    const bool own = paths == nullptr || count <= 0;
    soundFontPaths = own ? kSoundFonts : paths;
    soundFontCount = own ? static_cast<int>(std::size(kSoundFonts)) : count;
}

void StopSequencer() {
    AwaitSynth();
    if (device.open) CloseDevice();
    SetMusicRenderer(nullptr, nullptr);
    if (synth) fs->deleteSynth(synth);
    if (settings) fs->deleteSettings(settings);
    synth = nullptr;
    settings = nullptr;
    soundFont[0] = 0;
    started = false;
}

void CloseMusic() {
    if (device.open) CloseDevice();
}

const char* SequencerSoundFont() {
    AwaitSynth();
    return soundFont;
}

namespace {
MciObserver observer = nullptr;

uint32_t Carry(const char* command, char* reply, int replySize) {
    static Words words;  // one thread sends commands; kept off the stack
    if (!command || !Split(command, &words) || words.count < 2) return kMciErrUnknownCommand;
    const char* verb = words.word[0];
    if (Is(verb, "open")) return Open(words);
    if (Is(verb, "seek")) return Seek(words);
    if (Is(verb, "play")) return Play(words);
    if (Is(verb, "stop")) return Stop(words);
    if (Is(verb, "close")) return Close(words);
    if (Is(verb, "status")) return Status(words, reply, replySize);
    return kMciErrUnknownCommand;
}
}  // namespace

void SetMciObserver(MciObserver o) { observer = o; }

uint32_t SendMciString(const char* command, char* reply, int replySize) {
    SetReply(reply, replySize, "");
    const uint32_t result = Carry(command, reply, replySize);
    if (observer) observer(command ? command : "", result);
    return result;
}

}  // namespace pf
