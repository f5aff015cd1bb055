#include "platform/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::px {

namespace {

// x/255 rounded, for x = a·b + c·d with a+c = 255 (x ≤ 65025): (x + 128 + ((x + 128) >> 8)) >> 8.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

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

void blendRowScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], src[i]);
}

void blendRowSwappedScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], swapRedBlue(src[i]));
}

void swapRedBlueScalar(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = swapRedBlue(src[i]);
}

void fillBlendRowScalar(uint32_t* dst, int n, uint32_t argb) {
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(dst[i], argb);
}

void tintRowScalar(uint32_t* row, int n, uint32_t tint) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = row[i], out = 0;
        for (int sh = 0; sh < 32; sh += 8) out |= div255(((s >> sh) & 0xFF) * ((tint >> sh) & 0xFF)) << sh;
        row[i] = out;
    }
}

#if defined(__SSE2__)

namespace {

inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16-bit lanes: s·a + d·(255−a), /255.
inline __m128i mix8(__m128i s, __m128i d, __m128i a) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

inline __m128i swap4(__m128i s) {
    const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(s, ga), _mm_or_si128(_mm_slli_epi32(_mm_and_si128(s, low), 16),
                                                           _mm_and_si128(_mm_srli_epi32(s, 16), low)));
}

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
        if constexpr (Swapped) s = swap4(s);
        int full = _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha));
        if (full == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i a32 = _mm_srli_epi32(s, 24);
        __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        __m128i sp = _mm_or_si128(s, alpha);
        __m128i lo = mix8(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(d, zero), aLo);
        __m128i hi = mix8(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(d, zero), aHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    if constexpr (Swapped)
        blendRowSwappedScalar(dst + i, src + i, n - i);
    else
        blendRowScalar(dst + i, src + i, n - i);
}

}  // namespace

void blendRow(uint32_t* dst, const uint32_t* src, int n) { blendRowSse<false>(dst, src, n); }
void blendRowSwapped(uint32_t* dst, const uint32_t* src, int n) { blendRowSse<true>(dst, src, n); }

void swapRedBlue(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         swap4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
    swapRedBlueScalar(dst + i, src + i, n - i);
}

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
    fillBlendRowScalar(dst + i, n - i, argb);
}

void tintRow(uint32_t* row, int n, uint32_t tint) {
    const __m128i zero = _mm_setzero_si128();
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
