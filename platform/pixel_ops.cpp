/*
 * Reads and writes rows of 32-bit pixels: it blends, tints, fills, samples and swaps them, and
 * splits a picture's row into runs to copy or blend. The unsuffixed functions are the entry
 * points. Each picks a kernel, by preprocessor branch and, where AVX2 code is built, by the flag
 * `wide`, the only state kept between calls. Every multiplying kernel divides by 255 with the same
 * rounding steps, so the choice of kernel changes speed and not pixels. A change to the arithmetic
 * of one version therefore has to be made in its siblings too.
 */
#include "platform/pixel_ops.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has AVX2, chosen when the program starts; the web
// build (SSE2 turned into WebAssembly SIMD) keeps the four-wide loops.
#if defined(__SSE2__) && defined(__x86_64__) && !defined(__EMSCRIPTEN__) && (defined(__GNUC__) || defined(__clang__))
#define WIDE_KERNELS 1
#include <immintrin.h>
#else
#define WIDE_KERNELS 0
#endif

namespace plat::px {

namespace {

// x/255 rounded, for x = a·b + c·d with a+c = 255 (x ≤ 65025): (x + 128 + ((x + 128) >> 8)) >> 8.
inline uint32_t div255(uint32_t x) {
    // Rounds to nearest: 127 gives 255 >> 8 = 0, while 128 gives (256 + 1) >> 8 = 1. The largest
    // x, 65025, grows to 65407 at most, which still fits 16 bits; the vector versions depend on
    // that.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// 0x80FF0000 over 0xFF0000FF: a = 128 and ia = 127, so red is 32640/255 = 128, blue 32385/255 =
// 127 and alpha 65025/255 = 255, giving 0xFF80007F. The two early returns give what the sums
// would, without the work.
inline uint32_t blendPixel(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    uint32_t ia = 255 - a;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        uint32_t sc = sh == 24 ? 255 : (s >> sh) & 0xFF;  // the alpha lane blends 255 over da
        uint32_t dc = (d >> sh) & 0xFF;
        out |= div255(sc * a + dc * ia) << sh;
    }
    return out;
}

}  // namespace

void findRuns(const uint32_t* row, int n, std::vector<Run>& out) {
    constexpr int kShort = 8;
    // `out` may already hold runs of earlier rows. Without this mark, a run starting at column 5
    // could be joined to a previous row's run that ended at column 5.
    const size_t first = out.size();
    // 0 is clear, 1 opaque, 2 anything between.
    const auto kind = [](uint32_t p) { return p >> 24 == 0 ? 0 : p >> 24 == 255 ? 1 : 2; };
    for (int x = 0; x < n;) {
        // Takes the longest stretch of one kind, so neighbouring stretches differ in kind.
        const int start = x, k = kind(row[x]);
        while (x < n && kind(row[x]) == k) ++x;
        const int len = x - start;
        // Clear at either end, or a long clear gap: nothing to do there.
        if (k == 0 && (start == 0 || x == n || len >= kShort)) continue;
        // A short opaque stretch may be blended because blending an opaque pixel yields the source
        // pixel itself, so only speed depends on kShort.
        const bool copy = k == 1 && len >= kShort;
        // Joins only runs that touch and agree on `copy`; a dropped clear gap leaves a hole, so
        // the next run starts afresh. Example: 3 translucent, 4 clear, 10 opaque and 2 clear
        // pixels give {0, 7, blend} and {7, 10, copy}: the inner gap is absorbed, the tail
        // dropped.
        if (out.size() > first && out.back().copy == copy && out.back().x + out.back().n == start)
            out.back().n = uint16_t(out.back().n + len);
        else
            out.push_back({uint16_t(start), uint16_t(len), copy});
    }
}

void blendRowScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], src[i]);
}

// Only the source is swapped; `dst` is read and written in its own order.
void blendRowSwappedScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], swapRedBlue(src[i]));
}

void swapRedBlueScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = swapRedBlue(src[i]);
}

void sampleRowScalar(uint32_t* out, const uint32_t* src, const int* map, int n) {
    for (int i = 0; i < n; ++i) out[i] = src[map[i]];
}

void fillBlendRowScalar(uint32_t* dst, int n, uint32_t argb) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], argb);
}

// Alpha is scaled along with the colours. A tint channel of 255 leaves its channel unchanged, 0
// clears it, and 128 on 128 gives 16384/255 = 64.
void tintRowScalar(uint32_t* row, int n, uint32_t tint) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = row[i], out = 0;
        for (int sh = 0; sh < 32; sh += 8) out |= div255(((s >> sh) & 0xFF) * ((tint >> sh) & 0xFF)) << sh;
        row[i] = out;
    }
}

#if defined(__SSE2__)

namespace {

// div255 on eight unsigned 16-bit lanes. The shifts must be logical, since sums above 32767 would
// be negative to an arithmetic one.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes: s·a + d·(255−a), /255.
inline __m128i mix8(__m128i s, __m128i d, __m128i a) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // Keeping the low 16 bits of each product loses nothing: a product is at most 255·255, and as
    // the two weights add up to 255 the sum is at most 65025 as well.
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

// Alpha and green stay, the low byte moves up 16 bits and the third byte down 16. The second mask
// removes the alpha that the right shift brings along: 0x11223344 becomes 0x11443322.
inline __m128i swap4(__m128i s) {
    const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(s, ga), _mm_or_si128(_mm_slli_epi32(_mm_and_si128(s, low), 16),
                                                           _mm_and_si128(_mm_srli_epi32(s, 16), low)));
}

// Four source pixels over four target ones.
template <bool Swapped>
inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    if constexpr (Swapped) s = swap4(s);
    __m128i a32 = _mm_srli_epi32(s, 24);
    // Copies each alpha into both 16-bit halves of its pixel; the unpacks below double that again,
    // so all four channel lanes of a pixel carry its weight.
    __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
    // The source alpha becomes 255 only after the weights were taken from `s`. The alpha lane then
    // works out 255·a + da·(255 − a), as in blendPixel.
    __m128i sp = _mm_or_si128(s, alpha);
    __m128i lo = mix8(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(d, zero), aLo);
    __m128i hi = mix8(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(d, zero), aHi);
    // The lanes are already 0 to 255, so the saturation in the pack alters nothing, and it puts
    // the pixels back in order.
    return _mm_packus_epi16(lo, hi);
}

// Tests each group of four by alpha first: a clear group is skipped without touching `dst`, an
// opaque one is stored without reading `dst`, and only a mixed one pays for the blend.
template <bool Swapped>
void blendRowSse(uint32_t* dst, const uint32_t* src, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i sa = _mm_and_si128(s, alpha);  // the swap leaves alpha where it is
        int none = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero));
        if (none == 0xFFFF) continue;  // four clear pixels (most of a glyph's box)
        int full = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha));
        if (full == 0xFFFF) {
            // Unaligned loads and stores throughout, since a row may begin at any pixel.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Swapped ? swap4(s) : s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4<Swapped>(s, d));
    }
    if (i == n) return;
    // The last one to three: padded with clear pixels, which blend to what is there.
    alignas(16) uint32_t s4[4] = {0, 0, 0, 0}, d4[4] = {0, 0, 0, 0};
    // Going through the small arrays keeps reads and writes inside the n pixels of both rows; only
    // `rest` of them are written back.
    const int rest = n - i;
    for (int k = 0; k < rest; ++k) {
        s4[k] = src[i + k];
        d4[k] = dst[i + k];
    }
    const __m128i out = blend4<Swapped>(_mm_load_si128(reinterpret_cast<const __m128i*>(s4)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(d4)));
    _mm_store_si128(reinterpret_cast<__m128i*>(d4), out);
    for (int k = 0; k < rest; ++k) dst[i + k] = d4[k];
}

// Each group is read whole before it is written, so `dst` and `src` may be the same row.
void swapRedBlueSse(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         swap4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
    swapRedBlueScalar(dst + i, src + i, n - i);
}

#if WIDE_KERNELS
// The same sums on eight pixels at a time (the unpacks and the pack stay within each 128-bit
// half, so every pixel is worked out exactly as above); the last one to seven go the SSE2 way.

__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i swap8(__m256i s) {
    // The shuffle works within each 128-bit half, hence the same sixteen indices twice; each
    // pixel's bytes 0 and 2 change places.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return _mm256_shuffle_epi8(s, order);
}

// Lanes k < rest set: the last one to seven pixels of a row.
__attribute__((target("avx2"))) inline __m256i firstLanes(int rest) {
    // For rest = 3, lanes 0, 1 and 2 become all ones and the others zero, the form the masked
    // loads and stores expect.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

template <bool Swapped>
__attribute__((target("avx2"))) inline __m256i blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255);
    // Each pixel's alpha in the four 16-bit lanes of its channels.
    const __m256i spread = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1,  //
                                            6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    if constexpr (Swapped) s = swap8(s);
    const __m256i sp = _mm256_or_si256(s, alpha);
    const __m256i sLo = _mm256_unpacklo_epi8(sp, zero), sHi = _mm256_unpackhi_epi8(sp, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    // After the unpack, the alphas sit at bytes 6 and 14 of each half, and −1 writes a zero high
    // byte. They are taken from `s`, not `sp`, whose alpha is already forced to 255.
    const __m256i aLo = _mm256_shuffle_epi8(_mm256_unpacklo_epi8(s, zero), spread);
    const __m256i aHi = _mm256_shuffle_epi8(_mm256_unpackhi_epi8(s, zero), spread);
    const __m256i lo =
        div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(c255, aLo))));
    const __m256i hi =
        div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(c255, aHi))));
    return _mm256_packus_epi16(lo, hi);
}

template <bool Swapped>
__attribute__((target("avx2"))) void blendRowAvx(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i sa = _mm256_and_si256(s, alpha);
        // All 32 mask bits set read as the int −1, the counterpart of 0xFFFF in the four-wide
        // loop.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Swapped ? swap8(s) : s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8<Swapped>(s, d));
    }
    if (i < n) {
        // Lanes past the end load as clear pixels and are not stored.
        const __m256i m = firstLanes(n - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, blend8<Swapped>(s, d));
    }
    _mm256_zeroupper();  // SSE2 code after this must not wait on the upper halves
}

__attribute__((target("avx2"))) void swapRedBlueAvx(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            swap8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))));
    if (i < n) {
        const __m256i m = firstLanes(n - i);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m,
                               swap8(_mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m)));
    }
    _mm256_zeroupper();
}

// Eight columns at a time when they read within sixteen source pixels (any enlargement, and
// shrinking to half or more): two loads and two lane permutes instead of eight lone loads.
__attribute__((target("avx2"))) void sampleRowAvx(uint32_t* out, const uint32_t* src, int srcLen, const int* map,
                                                  int n) {
    const __m256i seven = _mm256_set1_epi32(7);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const int base = std::min(map[i], map[i + 7]);  // the columns run one way or the other
        const __m256i rel =
            _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + i)), _mm256_set1_epi32(base));
        // Taking the span from the two end entries relies on the map being monotonic within the
        // eight: no entry may lie outside the range of its ends, or `rel` would leave 0 to 15.
        const int span = std::max(map[i], map[i + 7]) - base;
        // Both loads together read src[base] to src[base + 15], so near the row's end single loads
        // take over: columns 10 to 17 of a 20-pixel row span only 7, but 10 + 16 exceeds 20.
        if (span >= 16 || base + 16 > srcLen) {
            for (int k = 0; k < 8; ++k) out[i + k] = src[map[i + k]];
            continue;
        }
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base + 8));
        // The permute uses only the low three bits of an index, so lanes with rel above 7 hold a
        // wrong pixel here until the final select replaces them. With base 4, column 14 has rel 10
        // and comes from lane 2 of `hi`, which is src[14].
        const __m256i fromLo = _mm256_permutevar8x32_epi32(lo, rel);
        const __m256i fromHi = _mm256_permutevar8x32_epi32(hi, _mm256_and_si256(rel, seven));
        const __m256i useHi = _mm256_cmpgt_epi32(rel, seven);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_blendv_epi8(fromLo, fromHi, useHi));
    }
    _mm256_zeroupper();
    for (; i < n; ++i) out[i] = src[map[i]];
}

// Set during start-up and read at each call. Before that it is false, so an earlier call takes the
// narrower path and gets the same pixels.
bool wide = __builtin_cpu_supports("avx2");
#endif

}  // namespace

bool useWideKernels(bool on) {
#if WIDE_KERNELS
    const bool was = wide;
    // Asking for the wide kernels on a processor without AVX2 leaves them off. The returned old
    // value lets a caller restore the setting.
    wide = on && __builtin_cpu_supports("avx2");
    return was;
#else
    (void)on;
    return false;
#endif
}

#if WIDE_KERNELS
void blendRow(uint32_t* dst, const uint32_t* src, int n) {
    wide ? blendRowAvx<false>(dst, src, n) : blendRowSse<false>(dst, src, n);
}
void blendRowSwapped(uint32_t* dst, const uint32_t* src, int n) {
    wide ? blendRowAvx<true>(dst, src, n) : blendRowSse<true>(dst, src, n);
}
void swapRedBlue(uint32_t* dst, const uint32_t* src, int n) {
    wide ? swapRedBlueAvx(dst, src, n) : swapRedBlueSse(dst, src, n);
}
// Only the AVX2 kernel needs `srcLen`, to keep its block loads inside the row.
void sampleRow(uint32_t* out, const uint32_t* src, int srcLen, const int* map, int n) {
    wide ? sampleRowAvx(out, src, srcLen, map, n) : sampleRowScalar(out, src, map, n);
}
#else
void sampleRow(uint32_t* out, const uint32_t* src, int, const int* map, int n) { sampleRowScalar(out, src, map, n); }
void blendRow(uint32_t* dst, const uint32_t* src, int n) { blendRowSse<false>(dst, src, n); }
void blendRowSwapped(uint32_t* dst, const uint32_t* src, int n) { blendRowSse<true>(dst, src, n); }
void swapRedBlue(uint32_t* dst, const uint32_t* src, int n) { swapRedBlueSse(dst, src, n); }
#endif

// Sixteen pixels per step, then four, then one: n = 23 takes one step of sixteen, one of four and
// three single stores.
void fillRow(uint32_t* dst, int n, uint32_t argb) {
    const __m128i v = _mm_set1_epi32(int(argb));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), v);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < n; ++i) dst[i] = argb;
}

void fillBlendRow(uint32_t* dst, int n, uint32_t argb) {
    const __m128i zero = _mm_setzero_si128();
    uint32_t a = argb >> 24;
    // Two copies of the colour in 16-bit lanes with alpha set to 255. One colour serves the whole
    // row, so its product with `a` is worked out once, ahead of the loop, and added to both halves
    // of each group.
    __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(argb | 0xFF000000u)), zero);
    __m128i a8 = _mm_set1_epi16(short(a));
    __m128i ia8 = _mm_set1_epi16(short(255 - a));
    __m128i sa = _mm_mullo_epi16(s, a8);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = div255x8(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia8)));
        __m128i hi = div255x8(_mm_add_epi16(sa, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // The tail gets the original `argb`, not the one with alpha forced to 255, because blendPixel
    // reads its weight from the top byte.
    fillBlendRowScalar(dst + i, n - i, argb);
}

void tintRow(uint32_t* row, int n, uint32_t tint) {
    const __m128i zero = _mm_setzero_si128();
    // Holds the tint twice, once for each of the two pixels in a half, so the same register
    // multiplies both halves.
    __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(int(tint)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), t));
        __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), t));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
    tintRowScalar(row + i, n - i, tint);
}

#else

// Without SSE2 there is nothing to switch: the request is ignored and the answer is false, as in
// an SSE2 build without AVX2 code.
bool useWideKernels(bool) { return false; }
void sampleRow(uint32_t* out, const uint32_t* src, int, const int* map, int n) { sampleRowScalar(out, src, map, n); }
void blendRow(uint32_t* dst, const uint32_t* src, int n) { blendRowScalar(dst, src, n); }
void blendRowSwapped(uint32_t* dst, const uint32_t* src, int n) { blendRowSwappedScalar(dst, src, n); }
void swapRedBlue(uint32_t* dst, const uint32_t* src, int n) { swapRedBlueScalar(dst, src, n); }
void fillRow(uint32_t* dst, int n, uint32_t argb) {
    for (int i = 0; i < n; ++i) dst[i] = argb;
}
void fillBlendRow(uint32_t* dst, int n, uint32_t argb) { fillBlendRowScalar(dst, n, argb); }
void tintRow(uint32_t* row, int n, uint32_t tint) { tintRowScalar(row, n, tint); }

#endif

}  // namespace plat::px
