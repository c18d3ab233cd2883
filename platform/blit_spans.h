// Run-length span lists for colour-keyed blits: for every row of a picture,
// the runs of pixels that are not the key colour.  A keyed blit that has them
// copies those runs whole and never looks at a key pixel, so a picture that is
// mostly key colour costs about as much as its drawn pixels.
//
// The lists describe the pixels as they were when made; the surface code drops
// them whenever the pixels or the key may change and makes them again on the
// next keyed blit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pf {

// One run of drawn pixels in a row: columns start .. end - 1.
struct SpanRun {
    uint16_t start;
    uint16_t end;
};

struct BlitSpans {
    uint32_t* rowFirst = nullptr;  // height + 1 entries: row r's runs are rowFirst[r] .. rowFirst[r + 1] - 1
    SpanRun* runs = nullptr;       // in the same block as rowFirst
    uint32_t rowCapacity = 0;
    uint32_t runCapacity = 0;
    int width = 0;           // of the picture they were made from
    uint32_t key = 0;        // the key colour they were made for
    bool ready = false;      // made from the present pixels and key
    bool listed = false;     // the runs are filled in (not only counted)
    bool worthIt = false;    // the picture pays for run copies over the plain keyed loop
};

// Which copy a keyed blit uses.  Auto is the game's choice; tests pin one to
// hold the two side by side.
enum class KeyedCopy { Auto, Plain, Spans };
struct KeyedBlitChoice {
    KeyedCopy copy = KeyedCopy::Auto;
    bool wideVectors = true;  // false keeps the span copy on the 16-byte unit
};
extern KeyedBlitChoice keyedBlitChoice;

// Pictures smaller than this stay on the plain keyed loop: for them the run
// bookkeeping costs more than it saves.
constexpr int kSpanMinPixels = 1024;

// Makes the lists for a picture of width x height pixels of bytesPerPixel
// (2 or 4) bytes.  `force` makes them even where they would not pay.  False
// when the memory for them cannot be had; the spans are then left not ready.
bool MakeSpans(BlitSpans* spans, const uint8_t* pixels, int pitch, int width, int height,
               int bytesPerPixel, uint32_t key, bool force);
void FreeSpans(BlitSpans* spans);

// Copies the drawn pixels of the picture's rectangle (left, top, right,
// bottom) to dst, which points at the destination of the rectangle's corner.
// The source and the destination must not overlap.
void CopySpans(uint8_t* dst, int dstPitch, const uint8_t* pixels, int pitch, const BlitSpans& spans,
               int left, int top, int right, int bottom, int bytesPerPixel);

// True when this processor has the 32-byte vector unit the span copy can use.
bool WideVectorsAvailable();

}  // namespace pf
