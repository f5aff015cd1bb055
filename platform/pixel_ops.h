#pragma once
// Row kernels for the pixel drawer (platform/pixel_renderer.h), on 32-bit pixels with straight
// alpha in the top byte (either byte order: the arithmetic is the same per channel). Every
// kernel has a plain version and, on x86-64 or with WebAssembly SIMD, an SSE2 one that gives the
// very same bytes; where the processor has AVX2, blends and swaps go eight pixels at a time, again
// the same bytes.
#include <cstdint>
#include <vector>

namespace plat::px {

// A stretch of a picture's row that has to be drawn: copied when every pixel of it is opaque,
// blended otherwise. Clear stretches are not listed: a clear pixel blended changes nothing.
struct Run {
    uint16_t x = 0, n = 0;
    bool copy = false;
};
// Appends the runs of one row (n ≤ 65535) to `out`, left to right. Short opaque stretches and
// short clear gaps go into the blended run around them: a call per few pixels costs more than
// blending them.
void findRuns(const uint32_t* row, int n, std::vector<Run>& out);

// Source over destination: colour = s·a + d·(1−a), alpha = a + da·(1−a), each /255 rounded.
void blendRow(uint32_t* dst, const uint32_t* src, int n);
void blendRowScalar(uint32_t* dst, const uint32_t* src, int n);
// The same with the source in the other byte order (red and blue swapped): an eng::Image's
// R,G,B,A pixels onto ARGB8888 without a converted copy.
void blendRowSwapped(uint32_t* dst, const uint32_t* src, int n);
void blendRowSwappedScalar(uint32_t* dst, const uint32_t* src, int n);

// Whether the eight-wide kernels are used (on by default where the processor has them); returns
// what it was. For tests that check the four-wide ones on such a processor.
bool useWideKernels(bool on);

// out[i] = src[map[i]] for i < n: a row sampled nearest. Every map[i] is in [0, srcLen). Only the
// AVX2 version is faster than the plain loop, so there is no SSE2 one.
void sampleRow(uint32_t* out, const uint32_t* src, int srcLen, const int* map, int n);
void sampleRowScalar(uint32_t* out, const uint32_t* src, const int* map, int n);

// A run of pixels set to one value.
void fillRow(uint32_t* dst, int n, uint32_t argb);

// One colour over a run of pixels (alpha 1..254; 255 is a plain fill).
void fillBlendRow(uint32_t* dst, int n, uint32_t argb);
void fillBlendRowScalar(uint32_t* dst, int n, uint32_t argb);

// Each channel multiplied by the tint's (0xAARRGGBB), /255 rounded.
void tintRow(uint32_t* row, int n, uint32_t tint);
void tintRowScalar(uint32_t* row, int n, uint32_t tint);

// Red and blue swapped: eng::Image's R,G,B,A bytes (0xAABBGGRR) to ARGB8888 and back.
void swapRedBlue(uint32_t* dst, const uint32_t* src, int n);
void swapRedBlueScalar(uint32_t* dst, const uint32_t* src, int n);
inline uint32_t swapRedBlue(uint32_t s) { return (s & 0xFF00FF00u) | (s & 0xFFu) << 16 | (s >> 16 & 0xFFu); }

}  // namespace plat::px
