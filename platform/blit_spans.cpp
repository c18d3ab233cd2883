// Span lists and the run copy.  The copy moves each run with the widest vector
// unit the processor has, chosen once at run time: 32-byte moves where the
// processor has them, 16-byte moves (which every x86-64 processor has) below.
// Nothing is built for a processor the user may not have: the wide copy is
// compiled for that unit alone and only called after the processor said yes.
#include "platform/blit_spans.h"

#include <cstdlib>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORV_SPANS_X86 1
#endif

namespace pf {

KeyedBlitChoice keyedBlitChoice;

namespace {

// A run costs a few nanoseconds of bookkeeping whatever its length, about
// what the plain keyed loop spends on this many pixels; a picture whose runs
// are shorter than that on average (drawn and key pixels together) is left to
// the plain loop.
constexpr uint32_t kPixelsPerRunToPay = 24;

// The drawn (not key) pixels of up to 64 pixels of a row, one bit each,
// pixel x at bit x.  Pictures are listed while they load, so finding the
// runs is done sixteen pixels a compare where the processor allows.
template <typename Pixel>
uint64_t DrawnBits(const Pixel* p, int count, Pixel key) {
    uint64_t keyBits = 0;
    int x = 0;
#if defined(ORV_SPANS_X86)
    if constexpr (sizeof(Pixel) == 2) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        for (; x + 16 <= count; x += 16) {
            __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)), k);
            __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 8)), k);
            uint64_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
            keyBits |= m << x;
        }
    } else {
        const __m128i k = _mm_set1_epi32(static_cast<int>(key));
        for (; x + 16 <= count; x += 16) {
            const __m128i* q = reinterpret_cast<const __m128i*>(p + x);
            __m128i a = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(q), k),
                                        _mm_cmpeq_epi32(_mm_loadu_si128(q + 1), k));
            __m128i b = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(q + 2), k),
                                        _mm_cmpeq_epi32(_mm_loadu_si128(q + 3), k));
            uint64_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
            keyBits |= m << x;
        }
    }
#endif
    for (; x < count; ++x) keyBits |= static_cast<uint64_t>(p[x] == key) << x;
    const uint64_t valid = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    return ~keyBits & valid;
}

// Walks a row 64 pixels at a time and hands each run of drawn pixels to
// `emit(start, end)`; a run that crosses a block boundary is handed once.
template <typename Pixel, typename Emit>
void ForEachRun(const Pixel* row, int width, Pixel key, Emit emit) {
    bool inRun = false;
    int start = 0;
    for (int base = 0; base < width; base += 64) {
        const int count = width - base < 64 ? width - base : 64;
        const uint64_t drawn = DrawnBits(row + base, count, key);
        // A bit set where a pixel differs from the one before it.
        uint64_t changes = drawn ^ ((drawn << 1) | static_cast<uint64_t>(inRun));
        while (changes != 0) {
            const int x = base + __builtin_ctzll(changes);
            changes &= changes - 1;
            if (!inRun) {
                start = x;
            } else {
                emit(start, x);
            }
            inRun = !inRun;
        }
    }
    // Bits past the end of a short last block are clear, so a run reaching
    // the row's end there was closed above; one reaching the end of a full
    // block is closed here.
    if (inRun) emit(start, width);
}

template <typename Pixel>
uint32_t CountRuns(const uint8_t* pixels, int pitch, int width, int height, Pixel key) {
    uint32_t runs = 0;
    for (int y = 0; y < height; ++y) {
        const Pixel* row = reinterpret_cast<const Pixel*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        ForEachRun(row, width, key, [&](int, int) { ++runs; });
    }
    return runs;
}

template <typename Pixel>
void FillRuns(BlitSpans* spans, const uint8_t* pixels, int pitch, int width, int height, Pixel key) {
    uint32_t n = 0;
    for (int y = 0; y < height; ++y) {
        const Pixel* row = reinterpret_cast<const Pixel*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
        spans->rowFirst[y] = n;
        ForEachRun(row, width, key, [&](int start, int end) {
            spans->runs[n++] = SpanRun{static_cast<uint16_t>(start), static_cast<uint16_t>(end)};
        });
    }
    spans->rowFirst[height] = n;
}

bool Reserve(BlitSpans* spans, uint32_t rows, uint32_t runs) {
    if (spans->rowFirst != nullptr && spans->rowCapacity >= rows && spans->runCapacity >= runs)
        return true;
    FreeSpans(spans);
    size_t bytes = sizeof(uint32_t) * rows + sizeof(SpanRun) * (runs > 0 ? runs : 1);
    void* block = std::malloc(bytes);
    if (block == nullptr) return false;
    spans->rowFirst = static_cast<uint32_t*>(block);
    spans->runs = reinterpret_cast<SpanRun*>(spans->rowFirst + rows);
    spans->rowCapacity = rows;
    spans->runCapacity = runs;
    return true;
}

// Copies n bytes (n even, at least 2) between memory that does not overlap.
// Short runs are done as two moves that may overlap each other, so that no
// byte outside the run is read or written and no loop is entered.
#if defined(ORV_SPANS_X86)
// A run of fewer than 16 bytes (at least one 2-byte pixel): two overlapping
// moves of the widest size that fits, so nothing outside the run is touched.
inline void CopyShortRun(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        std::memcpy(d, s, 2);
    }
}

inline void CopyRun16(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 16) {
        // Read the last 16 bytes first: the body's stores cannot touch the
        // source, and the last store lands after the body.
        __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        for (size_t i = 0; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
    } else {
        CopyShortRun(d, s, n);
    }
}

__attribute__((target("avx2"))) inline void CopyRun32(uint8_t* d, const uint8_t* s, size_t n) {
    if (n >= 32) {
        __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32));
        for (size_t i = 0; i + 32 < n; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32), last);
    } else if (n >= 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), b);
    } else {
        CopyShortRun(d, s, n);
    }
}
#else
inline void CopyRun16(uint8_t* d, const uint8_t* s, size_t n) { std::memcpy(d, s, n); }
#endif

// The row walk, written once for each copy.  `dst` is the destination of
// column `left` of row `top`.  A rectangle that covers the whole width skips
// the cutting of runs.
#define ORV_SPAN_WALK(COPY)                                                                    \
    const int shift = bytesPerPixel == 4 ? 2 : 1;                                              \
    const uint8_t* srcRow = pixels + static_cast<ptrdiff_t>(top) * pitch;                      \
    uint8_t* dstRow = dst - (static_cast<ptrdiff_t>(left) << shift);                           \
    const SpanRun* runs = spans.runs;                                                          \
    if (right - left == width) {                                                               \
        for (int y = top; y < bottom; ++y, srcRow += pitch, dstRow += dstPitch) {              \
            for (uint32_t i = spans.rowFirst[y], e = spans.rowFirst[y + 1]; i < e; ++i) {      \
                size_t at = static_cast<size_t>(runs[i].start) << shift;                       \
                size_t n = static_cast<size_t>(runs[i].end - runs[i].start) << shift;          \
                COPY(dstRow + at, srcRow + at, n);                                             \
            }                                                                                  \
        }                                                                                      \
    } else {                                                                                   \
        for (int y = top; y < bottom; ++y, srcRow += pitch, dstRow += dstPitch) {              \
            for (uint32_t i = spans.rowFirst[y], e = spans.rowFirst[y + 1]; i < e; ++i) {      \
                int a = runs[i].start, b = runs[i].end;                                        \
                if (b <= left) continue;                                                       \
                if (a >= right) break;                                                         \
                if (a < left) a = left;                                                        \
                if (b > right) b = right;                                                      \
                size_t at = static_cast<size_t>(a) << shift;                                   \
                COPY(dstRow + at, srcRow + at, static_cast<size_t>(b - a) << shift);           \
            }                                                                                  \
        }                                                                                      \
    }

void CopySpans16(uint8_t* dst, int dstPitch, const uint8_t* pixels, int pitch, const BlitSpans& spans,
                 int width, int left, int top, int right, int bottom, int bytesPerPixel) {
    ORV_SPAN_WALK(CopyRun16)
}

#if defined(ORV_SPANS_X86)
__attribute__((target("avx2"))) void CopySpans32(uint8_t* dst, int dstPitch, const uint8_t* pixels,
                                                 int pitch, const BlitSpans& spans, int width, int left,
                                                 int top, int right, int bottom, int bytesPerPixel) {
    ORV_SPAN_WALK(CopyRun32)
}
#endif

#undef ORV_SPAN_WALK

bool DetectWideVectors() {
#if defined(ORV_SPANS_X86)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const bool haveWideVectors = DetectWideVectors();

}  // namespace

bool WideVectorsAvailable() { return haveWideVectors; }

bool MakeSpans(BlitSpans* spans, const uint8_t* pixels, int pitch, int width, int height,
               int bytesPerPixel, uint32_t key, bool force) {
    spans->ready = false;
    spans->listed = false;
    spans->worthIt = false;
    if (width <= 0 || height <= 0 || width > 65535) return false;
    uint32_t runs = bytesPerPixel == 2
                        ? CountRuns<uint16_t>(pixels, pitch, width, height, static_cast<uint16_t>(key))
                        : CountRuns<uint32_t>(pixels, pitch, width, height, key);
    uint64_t area = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    bool pays = area >= static_cast<uint64_t>(kSpanMinPixels) &&
                static_cast<uint64_t>(runs) * kPixelsPerRunToPay <= area;
    if (pays || force) {
        // Room for as many runs as a picture of this size may have and still
        // pay, so that a picture rewritten during play is listed again in the
        // same memory.
        uint64_t room = area / kPixelsPerRunToPay;
        if (room < runs) room = runs;
        if (!Reserve(spans, static_cast<uint32_t>(height) + 1, static_cast<uint32_t>(room))) return false;
        if (bytesPerPixel == 2)
            FillRuns<uint16_t>(spans, pixels, pitch, width, height, static_cast<uint16_t>(key));
        else
            FillRuns<uint32_t>(spans, pixels, pitch, width, height, key);
        spans->listed = true;
    }
    spans->width = width;
    spans->key = key;
    spans->worthIt = pays;
    spans->ready = true;
    return true;
}

void FreeSpans(BlitSpans* spans) {
    std::free(spans->rowFirst);
    spans->rowFirst = nullptr;
    spans->runs = nullptr;
    spans->rowCapacity = 0;
    spans->runCapacity = 0;
    spans->ready = false;
    spans->listed = false;
    spans->worthIt = false;
}

void CopySpans(uint8_t* dst, int dstPitch, const uint8_t* pixels, int pitch, const BlitSpans& spans,
               int left, int top, int right, int bottom, int bytesPerPixel) {
#if defined(ORV_SPANS_X86)
    if (haveWideVectors && keyedBlitChoice.wideVectors) {
        CopySpans32(dst, dstPitch, pixels, pitch, spans, spans.width, left, top, right, bottom,
                    bytesPerPixel);
        return;
    }
#endif
    CopySpans16(dst, dstPitch, pixels, pitch, spans, spans.width, left, top, right, bottom,
                bytesPerPixel);
}

}  // namespace pf
