// The two pieces of music, composed by code into Standard MIDI Files
// (format 1, 480 ticks per quarter note): a tempo track, then melody, bass,
// chords and drums (General MIDI channel 10) on tracks of their own.  Each
// piece is a loop of about a minute that ends on a whole bar, with every
// note released by the last tick, so that it starts again without a gap.
#include <algorithm>
#include <cstring>

#include "tools/assetgen/assetgen.h"

namespace ag {

namespace {

constexpr int kTicks = 480;    // per quarter note
constexpr int kEighth = 240;
constexpr int kSixteenth = 120;
constexpr int kBar = 4 * kTicks;

// A chord by the scale degree of its root (0 = the key note); `raised`
// sharpens the seventh degree, for the major dominant of a minor key.
struct Chord {
    int degree;
    bool raised;
};

struct Song {
    const char* name;
    int bpm;
    int key;             // MIDI note of the key note in the melody's octave
    const int* scale;    // seven semitone offsets
    const Chord* chords; // one per bar
    int bars;
    int introBars;       // bars at the start without melody
    int sectionBars;     // a crash and a drum fill mark each section
    int melodyProgram, bassProgram, chordProgram;
    int drumStyle;       // 0 driving, 1 light
    uint32_t seed;
};

const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// Stage theme in A minor: i VI VII i, with the dominant (E major) closing phrases.
const Chord kStageChords[] = {
    {0, 0}, {0, 0}, {5, 0}, {6, 0},                                  // intro
    {0, 0}, {5, 0}, {6, 0}, {0, 0}, {0, 0}, {5, 0}, {6, 0}, {4, 1},  // A
    {5, 0}, {6, 0}, {4, 0}, {0, 0}, {3, 0}, {6, 0}, {2, 0}, {4, 1},  // B
    {0, 0}, {5, 0}, {6, 0}, {0, 0}, {3, 0}, {5, 0}, {4, 1}, {4, 1},  // A again, turned
    {5, 0}, {6, 0}, {0, 0}, {0, 0}, {3, 0}, {5, 0}, {4, 1}, {0, 0},  // bridge and close
};

// Ending theme in C major, slow and open.
const Chord kEndingChords[] = {
    {0, 0}, {4, 0}, {5, 0}, {3, 0}, {0, 0}, {4, 0}, {3, 0}, {0, 0},
    {5, 0}, {2, 0}, {3, 0}, {0, 0}, {1, 0}, {4, 0}, {0, 0}, {0, 0},
    {3, 0}, {4, 0}, {2, 0}, {5, 0}, {1, 0}, {4, 0}, {3, 0}, {0, 0},
};

const Song kStage = {"ST1", 150, 69, kMinor, kStageChords, int(sizeof kStageChords / sizeof kStageChords[0]), 4, 8,
                     80, 38, 48, 0, 1234u};
const Song kEnding = {"STEND", 92, 72, kMajor, kEndingChords, int(sizeof kEndingChords / sizeof kEndingChords[0]), 0, 8,
                      73, 33, 48, 1, 4321u};

// Rhythms of one bar of melody, as (start, length) in eighth notes.
struct Rhythm {
    int count;
    int at[8][2];
};
const Rhythm kRhythms[] = {
    {5, {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}}},
    {5, {{0, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 2}}},
    {5, {{0, 1}, {1, 1}, {2, 2}, {4, 3}, {7, 1}}},
    {6, {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
    {3, {{0, 3}, {3, 3}, {6, 2}}},
    {2, {{0, 4}, {4, 4}}},  // the phrase end
};

struct Event {
    uint32_t tick;
    int order;  // at one tick: releases first, then program changes, then notes
    uint8_t b[3];
    int len;
};

struct Track {
    std::vector<Event> events;
    void Note(int channel, int tick, int length, int note, int velocity) {
        note = std::clamp(note, 0, 127);
        events.push_back({uint32_t(tick), 2, {uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)}, 3});
        events.push_back({uint32_t(tick + length), 0, {uint8_t(0x80 | channel), uint8_t(note), 0}, 3});
    }
    void Program(int channel, int program) {
        events.push_back({0, 1, {uint8_t(0xC0 | channel), uint8_t(program), 0}, 2});
    }
};

int ScaleNote(const Song& s, int degree, bool raised) {
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    int semis = s.scale[d] + (raised && d == 6 ? 1 : 0);
    return s.key + 12 * octave + semis;
}

// The chord tone of `c` nearest to `degree`.
int NearestChordTone(int degree, const Chord& c) {
    int best = degree, bestDist = 99;
    for (int o = -2; o <= 2; ++o)
        for (int k = 0; k < 3; ++k) {
            int cand = c.degree + 2 * k + 7 * o;
            int dist = std::abs(cand - degree);
            if (dist < bestDist) {
                bestDist = dist;
                best = cand;
            }
        }
    return best;
}

void ComposeMelody(const Song& s, Track& t) {
    // Two four-bar phrases drawn once from the seed; the sections replay them
    // over their own chords, so the tune comes back recognisably.
    Rng rng(s.seed);
    struct Phrase {
        int rhythm[4];
        int steps[4][8];
    } phrases[2];
    for (Phrase& p : phrases)
        for (int b = 0; b < 4; ++b) {
            p.rhythm[b] = b == 3 ? 5 : rng.Int(5);
            for (int k = 0; k < 8; ++k) p.steps[b][k] = rng.Int(5) - 2;
        }
    const int ch = 0;
    int degree = 4;  // start on the fifth
    for (int bar = s.introBars; bar < s.bars; ++bar) {
        int inSong = bar - s.introBars;
        const Phrase& p = phrases[(inSong / 4) % 2];
        int b = inSong % 4;
        const Rhythm& r = kRhythms[p.rhythm[b]];
        const Chord& chord = s.chords[bar];
        for (int k = 0; k < r.count; ++k) {
            int start = r.at[k][0], len = r.at[k][1];
            // The walk turns back at the edges of the melody's range rather
            // than sticking there.
            int step = p.steps[b][k];
            if (degree + step < 0 || degree + step > 9) step = -step;
            degree += step;
            bool strong = start % 4 == 0;
            int d = strong ? NearestChordTone(degree, chord) : degree;
            if (b == 3 && k == r.count - 1) d = NearestChordTone(chord.degree + 7 * (degree >= 5), chord);
            degree = d;
            int tick = bar * kBar + start * kEighth;
            int length = len * kEighth - 20;
            t.Note(ch, tick, length, ScaleNote(s, d, chord.raised), strong ? 100 : 84);
        }
    }
}

void ComposeBass(const Song& s, Track& t) {
    // Eighth notes walking root, octave and fifth (the light style: half notes).
    static const int kDriving[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    const int ch = 1;
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = s.chords[bar];
        int root = ScaleNote(s, c.degree, c.raised) - 24;
        while (root > 52) root -= 12;
        while (root < 40) root += 12;
        if (s.drumStyle == 0) {
            for (int k = 0; k < 8; ++k) t.Note(ch, bar * kBar + k * kEighth, kEighth - 30, root + kDriving[k], k % 2 ? 82 : 100);
        } else {
            t.Note(ch, bar * kBar, 2 * kTicks - 40, root, 90);
            t.Note(ch, bar * kBar + 2 * kTicks, kTicks - 40, root + 7, 80);
            t.Note(ch, bar * kBar + 3 * kTicks, kTicks - 40, root + 12, 76);
        }
    }
}

void ComposeChords(const Song& s, Track& t) {
    const int ch = 2;
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = s.chords[bar];
        for (int k = 0; k < 3; ++k) {
            int note = ScaleNote(s, c.degree + 2 * k, c.raised) - 12;
            while (note > 72) note -= 12;
            while (note < 55) note += 12;
            if (s.drumStyle == 0) {
                // Off-beat stabs drive the stage theme along.
                for (int q = 0; q < 4; ++q) t.Note(ch, bar * kBar + q * kTicks + kEighth, kEighth - 40, note, 58);
            } else {
                t.Note(ch, bar * kBar, kBar - 30, note, 56);
            }
        }
    }
}

void ComposeDrums(const Song& s, Track& t) {
    const int ch = 9;
    enum { kKick = 36, kSnare = 38, kSideStick = 37, kHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51 };
    for (int bar = 0; bar < s.bars; ++bar) {
        int base = bar * kBar;
        bool sectionStart = bar % s.sectionBars == 0;
        bool fill = bar % s.sectionBars == s.sectionBars - 1;
        if (sectionStart) t.Note(ch, base, kTicks, kCrash, 100);
        if (s.drumStyle == 0) {
            for (int k = 0; k < 8; ++k) {
                if (k == 7 && !fill) {
                    t.Note(ch, base + k * kEighth, kEighth - 20, kOpenHat, 70);
                } else if (!(sectionStart && k == 0)) {
                    t.Note(ch, base + k * kEighth, kEighth - 20, kHat, k % 2 ? 60 : 80);
                }
            }
            t.Note(ch, base, kEighth, kKick, 110);
            t.Note(ch, base + 3 * kEighth, kEighth, kKick, 90);
            t.Note(ch, base + 4 * kEighth, kEighth, kKick, 105);
            t.Note(ch, base + 2 * kEighth, kEighth, kSnare, 104);
            if (fill) {
                for (int k = 0; k < 8; ++k) t.Note(ch, base + 2 * kTicks + k * kSixteenth, kSixteenth - 10, kSnare, 70 + 5 * k);
            } else {
                t.Note(ch, base + 6 * kEighth, kEighth, kSnare, 104);
            }
        } else {
            for (int q = 0; q < 4; ++q) t.Note(ch, base + q * kTicks, kTicks - 40, kRide, q % 2 ? 56 : 70);
            t.Note(ch, base, kEighth, kKick, 90);
            t.Note(ch, base + 2 * kTicks + kEighth, kEighth, kKick, 70);
            t.Note(ch, base + kTicks, kEighth, kSideStick, 72);
            t.Note(ch, base + 3 * kTicks, kEighth, fill ? kSnare : kSideStick, 72);
        }
    }
}

void PutVarLen(std::vector<uint8_t>& v, uint32_t x) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(x & 0x7F);
    while ((x >>= 7) != 0) buf[n++] = uint8_t(0x80 | (x & 0x7F));
    while (n > 0) v.push_back(buf[--n]);
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

// One MTrk chunk: the events in time order, then the end of the track at
// `endTick`, the loop length.
void PutTrack(std::vector<uint8_t>& out, Track t, uint32_t endTick) {
    std::stable_sort(t.events.begin(), t.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : t.events) {
        uint32_t tick = std::min(e.tick, endTick);
        PutVarLen(body, tick - now);
        now = tick;
        body.insert(body.end(), e.b, e.b + e.len);
    }
    PutVarLen(body, endTick - now);
    body.push_back(0xFF);
    body.push_back(0x2F);
    body.push_back(0x00);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// The first track: the piece's name, its tempo and its 4/4 metre.
void PutMetaTrack(std::vector<uint8_t>& out, const Song& s, uint32_t endTick) {
    std::vector<uint8_t> body;
    size_t n = std::strlen(s.name);
    body.insert(body.end(), {0x00, 0xFF, 0x03, uint8_t(n)});
    body.insert(body.end(), s.name, s.name + n);
    uint32_t usPerQuarter = 60000000u / uint32_t(s.bpm);
    body.insert(body.end(), {0x00, 0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8),
                             uint8_t(usPerQuarter)});
    body.insert(body.end(), {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8});
    PutVarLen(body, endTick);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> Compose(const Song& s) {
    const uint32_t endTick = uint32_t(s.bars) * kBar;
    Track melody, bass, chords, drums;
    melody.Program(0, s.melodyProgram);
    bass.Program(1, s.bassProgram);
    chords.Program(2, s.chordProgram);
    ComposeMelody(s, melody);
    ComposeBass(s, bass);
    ComposeChords(s, chords);
    ComposeDrums(s, drums);

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 5};
    out.push_back(uint8_t(kTicks >> 8));
    out.push_back(uint8_t(kTicks));
    PutMetaTrack(out, s, endTick);
    PutTrack(out, melody, endTick);
    PutTrack(out, bass, endTick);
    PutTrack(out, chords, endTick);
    PutTrack(out, drums, endTick);
    return out;
}

}  // namespace

std::vector<uint8_t> MakeStageTheme() { return Compose(kStage); }
std::vector<uint8_t> MakeEndingTheme() { return Compose(kEnding); }

}  // namespace ag
