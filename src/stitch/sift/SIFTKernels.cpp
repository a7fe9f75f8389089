#include "stitch/sift/SIFTKernels.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef STITCH_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace {

// Inlined everywhere, so the vector values never cross a call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
// Eight floats in one value; the compiler lays them in one AVX register or
// in two SSE ones, whichever the kernel's instruction set has.
typedef float V8 __attribute__((vector_size(32)));
typedef int I8 __attribute__((vector_size(32)));
// Sixteen floats: one AVX-512 register. Each lane takes the same float steps
// as in eight-lane vectors or one at a time.
typedef float V16 __attribute__((vector_size(64)));

void gaussianTaps(float sigma, float taps[11])
{
    float sum = 0;
    for (int i = 0; i < 11; ++i) {
        taps[i] = float(std::exp(-0.5 * (i - 5) * (i - 5) / (double(sigma) * sigma)));
        sum += taps[i];
    }
    for (int i = 0; i < 11; ++i)
        taps[i] /= sum;
}

// The passes, inlined into each kernel so that each is vectorised for its
// own instruction set; the order of the float operations is the same.
#define SIFT_ALWAYS_INLINE inline __attribute__((always_inline))

template <typename V = V8> SIFT_ALWAYS_INLINE V load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V> SIFT_ALWAYS_INLINE void store(float* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// The smoothing passes on vectors V of `lanes` floats: two vectors of
// outputs are kept in registers at a time, the eleven taps adding into them
// before they are stored once.
template <typename V, int lanes>
SIFT_ALWAYS_INLINE void filterRow(const float* __restrict in, float* __restrict out, int w, const float taps[11])
{
    constexpr int kBlock = 2 * lanes;
    auto edge = [&](int x) {
        float acc = 0;
        for (int t = 0; t < 11; ++t)
            acc += taps[t] * in[qBound(0, x + t - 5, w - 1)];
        out[x] = acc;
    };
    auto inner = [&](int x) {
        float acc = taps[0] * in[x - 5];
        for (int t = 1; t < 11; ++t)
            acc += taps[t] * in[x + t - 5];
        out[x] = acc;
    };
    const int head = qMin(5, w);
    for (int x = 0; x < head; ++x)
        edge(x);
    int x = 5;
    for (; x + kBlock + 5 <= w; x += kBlock) {
        V a = taps[0] * load<V>(in + x - 5), b = taps[0] * load<V>(in + x - 5 + lanes);
        for (int t = 1; t < 11; ++t) {
            a += taps[t] * load<V>(in + x + t - 5);
            b += taps[t] * load<V>(in + x + t - 5 + lanes);
        }
        store(out + x, a);
        store(out + x + lanes, b);
    }
    for (; x + 5 < w; ++x)
        inner(x);
    for (int x = qMax(head, w - 5); x < w; ++x)
        edge(x);
}

template <typename V, int lanes>
SIFT_ALWAYS_INLINE void filterColumns(const float* const rows[11], float* __restrict out, int w, const float taps[11])
{
    constexpr int kBlock = 2 * lanes;
    int x = 0;
    for (; x + kBlock <= w; x += kBlock) {
        V a = taps[0] * load<V>(rows[0] + x), b = taps[0] * load<V>(rows[0] + x + lanes);
        for (int t = 1; t < 11; ++t) {
            a += taps[t] * load<V>(rows[t] + x);
            b += taps[t] * load<V>(rows[t] + x + lanes);
        }
        store(out + x, a);
        store(out + x + lanes, b);
    }
    for (; x < w; ++x) {
        float acc = taps[0] * rows[0][x];
        for (int t = 1; t < 11; ++t)
            acc += taps[t] * rows[t][x];
        out[x] = acc;
    }
}

// Rows are filtered into a ring of eleven just before the first output row
// that needs them, so the intermediate image never leaves the cache. Output
// row y is written after source rows up to y + 5 were read: dst may be src.
template <typename V = V8, int lanes = 8>
SIFT_ALWAYS_INLINE void smoothRows(const float* src, float* dst, float* ring, int w, int h, const float taps[11])
{
    int done = 0;
    for (int y = 0; y < h; ++y) {
        for (; done <= qMin(h - 1, y + 5); ++done)
            filterRow<V, lanes>(src + std::int64_t(done) * w, ring + std::int64_t(done % 11) * w, w, taps);
        const float* rows[11];
        for (int t = 0; t < 11; ++t)
            rows[t] = ring + std::int64_t(qBound(0, y + t - 5, h - 1) % 11) * w;
        filterColumns<V, lanes>(rows, dst + std::int64_t(y) * w, w, taps);
    }
}

// One column in the scalar way, for the tail of a row.
bool extremumAt(const float* const rows[3][3], int x, float contrast)
{
    const float v = rows[1][1][x];
    if (v >= contrast) {
        for (int l = 0; l < 3; ++l)
            for (int r = 0; r < 3; ++r)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((l != 1 || r != 1 || dx != 0) && !(v > rows[l][r][x + dx]))
                        return false;
        return true;
    }
    if (v <= -contrast) {
        for (int l = 0; l < 3; ++l)
            for (int r = 0; r < 3; ++r)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((l != 1 || r != 1 || dx != 0) && !(v < rows[l][r][x + dx]))
                        return false;
        return true;
    }
    return false;
}

SIFT_ALWAYS_INLINE int extremaInRow(const float* const rows[3][3], int from, int to, float contrast, int* xs)
{
    int count = 0;
    // Eight columns from x on, of which those from lane `first` on count.
    auto block = [&](int x, int first) {
        const V8 v = load(rows[1][1] + x);
        I8 above = v >= contrast, below = v <= -contrast;
        auto alive = [&]() {
            bool any = false;
            for (int j = 0; j < 8; ++j)
                any |= (above[j] | below[j]) != 0;
            return any;
        };
        // Most columns are neither, and of those that are, most lose to a
        // neighbour of their own level (noise in a flat sky): the levels
        // above and below are read only for columns still standing.
        if (!alive())
            return;
        for (int l : {1, 0, 2}) {
            for (int r = 0; r < 3; ++r)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (l == 1 && r == 1 && dx == 0)
                        continue;
                    const V8 n = load(rows[l][r] + x + dx);
                    above &= v > n;
                    below &= v < n;
                }
            if (!alive())
                return;
        }
        for (int j = first; j < 8; ++j)
            if (above[j] | below[j])
                xs[count++] = x + j;
    };
    int x = from;
    for (; x + 8 <= to; x += 8)
        block(x, 0);
    if (x < to && to - from >= 8) {
        // The last columns as the tail of a block that ends at `to`.
        block(to - 8, x - (to - 8));
        return count;
    }
    for (; x < to; ++x)
        if (extremumAt(rows, x, contrast))
            xs[count++] = x;
    return count;
}

void smoothPlain(const float* src, float* dst, float* ring, int w, int h, const float taps[11])
{
    smoothRows(src, dst, ring, w, h, taps);
}

int extremaPlain(const float* const rows[3][3], int from, int to, float contrast, int* xs)
{
    return extremaInRow(rows, from, to, contrast, xs);
}

#ifdef STITCH_AVX2_KERNELS
__attribute__((target("avx2"))) void smoothAvx2(const float* src, float* dst, float* ring, int w, int h,
                                                const float taps[11])
{
    smoothRows(src, dst, ring, w, h, taps);
}

// Twice the lanes where the processor has them: the unit also has fused
// multiply-adds, which the library never lets the compiler form (they
// would round differently).
__attribute__((target("avx512f"))) void smoothAvx512(const float* src, float* dst, float* ring, int w, int h,
                                                    const float taps[11])
{
    smoothRows<V16, 16>(src, dst, ring, w, h, taps);
}

// Eight columns from x on, the vector way of extremaInRow with the lanes
// still standing tested as one mask (the compares are the same; false
// where a value is not a number). Writes the extrema from lane `first` on
// and returns their number.
__attribute__((target("avx2"), always_inline)) inline int extremaBlock8(const float* const rows[3][3], int x,
                                                                        int first, __m256 high, __m256 low, int* xs)
{
    const __m256 v = _mm256_loadu_ps(rows[1][1] + x);
    __m256 above = _mm256_cmp_ps(v, high, _CMP_GE_OQ);
    __m256 below = _mm256_cmp_ps(v, low, _CMP_LE_OQ);
    if (!_mm256_movemask_ps(_mm256_or_ps(above, below)))
        return 0;
    int standing = 0;
    for (int l : {1, 0, 2}) {
        for (int r = 0; r < 3; ++r)
            for (int dx = -1; dx <= 1; ++dx) {
                if (l == 1 && r == 1 && dx == 0)
                    continue;
                const __m256 n = _mm256_loadu_ps(rows[l][r] + x + dx);
                above = _mm256_and_ps(above, _mm256_cmp_ps(v, n, _CMP_GT_OQ));
                below = _mm256_and_ps(below, _mm256_cmp_ps(v, n, _CMP_LT_OQ));
            }
        standing = _mm256_movemask_ps(_mm256_or_ps(above, below));
        if (!standing)
            return 0;
    }
    int count = 0;
    for (unsigned found = unsigned(standing) >> first << first; found; found &= found - 1)
        xs[count++] = x + __builtin_ctz(found);
    return count;
}

__attribute__((target("avx2"))) int extremaAvx2(const float* const rows[3][3], int from, int to, float contrast,
                                                int* xs)
{
    if (to - from < 8)
        return extremaPlain(rows, from, to, contrast, xs);
    const __m256 high = _mm256_set1_ps(contrast), low = _mm256_set1_ps(-contrast);
    int count = 0;
    int x = from;
    for (; x + 8 <= to; x += 8)
        count += extremaBlock8(rows, x, 0, high, low, xs + count);
    // The last columns as the tail of a block that ends at `to`.
    if (x < to)
        count += extremaBlock8(rows, to - 8, x - (to - 8), high, low, xs + count);
    return count;
}

// The same for sixteen columns, in mask registers.
__attribute__((target("avx512f"), always_inline)) inline int extremaBlock16(const float* const rows[3][3], int x,
                                                                            int first, __m512 high, __m512 low,
                                                                            int* xs)
{
    const __m512 v = _mm512_loadu_ps(rows[1][1] + x);
    __mmask16 above = _mm512_cmp_ps_mask(v, high, _CMP_GE_OQ);
    __mmask16 below = _mm512_cmp_ps_mask(v, low, _CMP_LE_OQ);
    if (!(above | below))
        return 0;
    for (int l : {1, 0, 2}) {
        for (int r = 0; r < 3; ++r)
            for (int dx = -1; dx <= 1; ++dx) {
                if (l == 1 && r == 1 && dx == 0)
                    continue;
                const __m512 n = _mm512_loadu_ps(rows[l][r] + x + dx);
                above = _mm512_mask_cmp_ps_mask(above, v, n, _CMP_GT_OQ);
                below = _mm512_mask_cmp_ps_mask(below, v, n, _CMP_LT_OQ);
            }
        if (!(above | below))
            return 0;
    }
    int count = 0;
    for (unsigned found = unsigned(above | below) >> first << first; found; found &= found - 1)
        xs[count++] = x + __builtin_ctz(found);
    return count;
}

__attribute__((target("avx512f"))) int extremaAvx512(const float* const rows[3][3], int from, int to,
                                                    float contrast, int* xs)
{
    const __m512 high = _mm512_set1_ps(contrast), low = _mm512_set1_ps(-contrast);
    int count = 0;
    int x = from;
    for (; x + 16 <= to; x += 16)
        count += extremaBlock16(rows, x, 0, high, low, xs + count);
    if (x < to && to - from >= 16)
        return count + extremaBlock16(rows, to - 16, x - (to - 16), high, low, xs + count);
    // Rows narrower than a block: eight lanes, or one column at a time.
    return count + extremaAvx2(rows, x, to, contrast, xs + count);
}
#endif

// The gradient's angle in float: the octant's atan(t), t = min / max of
// |gx| and |gy| in 0 .. 1, from t itself below tan(pi / 8) and from (t -
// 1) / (t + 1) above (atan t = pi / 4 + atan((t - 1) / (t + 1))), both
// within tan(pi / 8) of 0 where a short odd polynomial (the published
// single-precision one of Cephes) is good to about 2e-7. The octant then
// sets the quadrant, and a turn is added to what lies below 0. Both
// kernels take the same float steps in the same order.
constexpr float kAtanTerms[4] = {8.05374449538e-2f, -1.38776856032e-1f, 1.99777106478e-1f, -3.33329491539e-1f};
constexpr float kTanEighth = 0.414213562373095f;
constexpr float kQuarterPi = 0.785398163397448f;
constexpr float kHalfPi = 1.57079632679490f;
constexpr float kPiF = 3.14159265358979f;
constexpr float kTwoPiF = float(kSiftTwoPi);

void gradientPixel(const float* row, const float* up, const float* down, int x, float* out)
{
    const float gx = 0.5f * (row[x + 1] - row[x - 1]);
    const float gy = 0.5f * (down[x] - up[x]);
    out[0] = std::sqrt(gx * gx + gy * gy);
    const float ax = std::fabs(gx), ay = std::fabs(gy);
    const bool steep = ay > ax;
    const float num = steep ? ax : ay, den = steep ? ay : ax;
    const bool big = num > kTanEighth * den;
    float t = (big ? num - den : num) / (big ? num + den : den);
    // A zero gradient (0 / 0) gets angle 0.
    if (!(den > 0))
        t = 0;
    const float z = t * t;
    float r = (((kAtanTerms[0] * z + kAtanTerms[1]) * z + kAtanTerms[2]) * z + kAtanTerms[3]) * z * t + t;
    r = (big ? kQuarterPi : 0.0f) + r;
    r = steep ? kHalfPi - r : r;
    r = gx < 0 ? kPiF - r : r;
    r = gy < 0 ? -r : r;
    r = r < 0 ? r + kTwoPiF : r;
    // A turn added to a hair below 0 can round up to a whole turn.
    out[1] = r >= kTwoPiF ? r - kTwoPiF : r;
}

void gradientRowPlain(const float* row, const float* up, const float* down, int n, float* out)
{
    for (int x = 0; x < n; ++x)
        gradientPixel(row, up, down, x, out + 2 * x);
}

#ifdef STITCH_AVX2_KERNELS
__attribute__((target("avx2"))) void gradientRowAvx2(const float* row, const float* up, const float* down, int n,
                                                      float* out)
{
    const __m256 half = _mm256_set1_ps(0.5f), sign = _mm256_set1_ps(-0.0f), zero = _mm256_setzero_ps();
    const __m256 tanEighth = _mm256_set1_ps(kTanEighth), quarterPi = _mm256_set1_ps(kQuarterPi);
    const __m256 halfPi = _mm256_set1_ps(kHalfPi), pi = _mm256_set1_ps(kPiF), twoPi = _mm256_set1_ps(kTwoPiF);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256 gx = _mm256_mul_ps(half, _mm256_sub_ps(_mm256_loadu_ps(row + x + 1), _mm256_loadu_ps(row + x - 1)));
        const __m256 gy = _mm256_mul_ps(half, _mm256_sub_ps(_mm256_loadu_ps(down + x), _mm256_loadu_ps(up + x)));
        const __m256 magnitude = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(gx, gx), _mm256_mul_ps(gy, gy)));
        const __m256 ax = _mm256_andnot_ps(sign, gx), ay = _mm256_andnot_ps(sign, gy);
        const __m256 steep = _mm256_cmp_ps(ay, ax, _CMP_GT_OQ);
        const __m256 num = _mm256_blendv_ps(ay, ax, steep), den = _mm256_blendv_ps(ax, ay, steep);
        const __m256 big = _mm256_cmp_ps(num, _mm256_mul_ps(tanEighth, den), _CMP_GT_OQ);
        __m256 t = _mm256_div_ps(_mm256_blendv_ps(num, _mm256_sub_ps(num, den), big),
                                 _mm256_blendv_ps(den, _mm256_add_ps(num, den), big));
        t = _mm256_and_ps(t, _mm256_cmp_ps(den, zero, _CMP_GT_OQ));
        const __m256 z = _mm256_mul_ps(t, t);
        __m256 r = _mm256_mul_ps(_mm256_set1_ps(kAtanTerms[0]), z);
        r = _mm256_mul_ps(_mm256_add_ps(r, _mm256_set1_ps(kAtanTerms[1])), z);
        r = _mm256_mul_ps(_mm256_add_ps(r, _mm256_set1_ps(kAtanTerms[2])), z);
        r = _mm256_mul_ps(_mm256_add_ps(r, _mm256_set1_ps(kAtanTerms[3])), z);
        r = _mm256_add_ps(_mm256_mul_ps(r, t), t);
        r = _mm256_add_ps(_mm256_and_ps(big, quarterPi), r);
        r = _mm256_blendv_ps(r, _mm256_sub_ps(halfPi, r), steep);
        r = _mm256_blendv_ps(r, _mm256_sub_ps(pi, r), _mm256_cmp_ps(gx, zero, _CMP_LT_OQ));
        r = _mm256_blendv_ps(r, _mm256_xor_ps(r, sign), _mm256_cmp_ps(gy, zero, _CMP_LT_OQ));
        r = _mm256_blendv_ps(r, _mm256_add_ps(r, twoPi), _mm256_cmp_ps(r, zero, _CMP_LT_OQ));
        r = _mm256_blendv_ps(r, _mm256_sub_ps(r, twoPi), _mm256_cmp_ps(r, twoPi, _CMP_GE_OQ));
        // (magnitude, angle) pairs in pixel order.
        const __m256 low = _mm256_unpacklo_ps(magnitude, r), high = _mm256_unpackhi_ps(magnitude, r);
        _mm256_storeu_ps(out + 2 * x, _mm256_permute2f128_ps(low, high, 0x20));
        _mm256_storeu_ps(out + 2 * x + 8, _mm256_permute2f128_ps(low, high, 0x31));
    }
    for (; x < n; ++x)
        gradientPixel(row, up, down, x, out + 2 * x);
}

// The same steps sixteen lanes at a time, the comparisons as masks.
__attribute__((target("avx512f"))) void gradientRowAvx512(const float* row, const float* up, const float* down,
                                                          int n, float* out)
{
    const __m512 half = _mm512_set1_ps(0.5f), zero = _mm512_setzero_ps();
    const __mmask16 kAll = 0xFFFF;
    const __m512i sign = _mm512_set1_epi32(std::int32_t(0x80000000u));
    const __m512 tanEighth = _mm512_set1_ps(kTanEighth), quarterPi = _mm512_set1_ps(kQuarterPi);
    const __m512 halfPi = _mm512_set1_ps(kHalfPi), pi = _mm512_set1_ps(kPiF), twoPi = _mm512_set1_ps(kTwoPiF);
    // Pairs in pixel order from the two halves unpacking leaves in each
    // 128-bit lane (indices past 15 take the second).
    const __m512i firstPairs = _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    const __m512i secondPairs = _mm512_setr_epi32(8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m512 gx =
            _mm512_mul_ps(half, _mm512_sub_ps(_mm512_loadu_ps(row + x + 1), _mm512_loadu_ps(row + x - 1)));
        const __m512 gy = _mm512_mul_ps(half, _mm512_sub_ps(_mm512_loadu_ps(down + x), _mm512_loadu_ps(up + x)));
        // (Masked forms with every lane set: the plain ones start from an
        // undefined vector that GCC 12 warns of.)
        const __m512 magnitude =
            _mm512_mask_sqrt_ps(zero, kAll, _mm512_add_ps(_mm512_mul_ps(gx, gx), _mm512_mul_ps(gy, gy)));
        const __m512 ax = _mm512_abs_ps(gx), ay = _mm512_abs_ps(gy);
        const __mmask16 steep = _mm512_cmp_ps_mask(ay, ax, _CMP_GT_OQ);
        const __m512 num = _mm512_mask_blend_ps(steep, ay, ax), den = _mm512_mask_blend_ps(steep, ax, ay);
        const __mmask16 big = _mm512_cmp_ps_mask(num, _mm512_mul_ps(tanEighth, den), _CMP_GT_OQ);
        __m512 t = _mm512_div_ps(_mm512_mask_blend_ps(big, num, _mm512_sub_ps(num, den)),
                                 _mm512_mask_blend_ps(big, den, _mm512_add_ps(num, den)));
        t = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(den, zero, _CMP_GT_OQ), t);
        const __m512 z = _mm512_mul_ps(t, t);
        __m512 r = _mm512_mul_ps(_mm512_set1_ps(kAtanTerms[0]), z);
        r = _mm512_mul_ps(_mm512_add_ps(r, _mm512_set1_ps(kAtanTerms[1])), z);
        r = _mm512_mul_ps(_mm512_add_ps(r, _mm512_set1_ps(kAtanTerms[2])), z);
        r = _mm512_mul_ps(_mm512_add_ps(r, _mm512_set1_ps(kAtanTerms[3])), z);
        r = _mm512_add_ps(_mm512_mul_ps(r, t), t);
        r = _mm512_add_ps(_mm512_maskz_mov_ps(big, quarterPi), r);
        r = _mm512_mask_blend_ps(steep, r, _mm512_sub_ps(halfPi, r));
        r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(gx, zero, _CMP_LT_OQ), r, _mm512_sub_ps(pi, r));
        const __m512 negated = _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(r), sign));
        r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(gy, zero, _CMP_LT_OQ), r, negated);
        r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(r, zero, _CMP_LT_OQ), r, _mm512_add_ps(r, twoPi));
        r = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(r, twoPi, _CMP_GE_OQ), r, _mm512_sub_ps(r, twoPi));
        const __m512 low = _mm512_mask_unpacklo_ps(zero, kAll, magnitude, r);
        const __m512 high = _mm512_mask_unpackhi_ps(zero, kAll, magnitude, r);
        _mm512_storeu_ps(out + 2 * x, _mm512_permutex2var_ps(low, firstPairs, high));
        _mm512_storeu_ps(out + 2 * x + 16, _mm512_permutex2var_ps(low, secondPairs, high));
    }
    for (; x < n; ++x)
        gradientPixel(row, up, down, x, out + 2 * x);
}
#endif

SIFT_ALWAYS_INLINE void orientationBin(const SiftOrientationRow& row, const float* __restrict gradients, int n,
                                       SiftOrientationSamples& samples)
{
    const double* __restrict columnSquare = row.columnSquare;
    const double* __restrict columnGauss = row.columnGauss;
    double* __restrict weights = samples.weight;
    int* __restrict bins = samples.bin;
    int* __restrict keep = samples.keep;
    const double rowSquare = row.rowSquare, rowGauss = row.rowGauss, limit = row.limit;
    for (int i = 0; i < n; ++i) {
        keep[i] = !(columnSquare[i] + rowSquare > limit);
        weights[i] = gradients[2 * i] * (columnGauss[i] * rowGauss);
        // The quotient lies in 0 .. 36: truncation is its floor.
        const int bin = int(36 * gradients[2 * i + 1] / kSiftTwoPi);
        bins[i] = bin >= 36 ? bin - 36 : bin;
    }
}

void orientationBinPlain(const SiftOrientationRow& row, const float* gradients, int n, SiftOrientationSamples& samples)
{
    orientationBin(row, gradients, n, samples);
}

#ifdef STITCH_AVX2_KERNELS
__attribute__((target("avx2"))) void orientationBinAvx2(const SiftOrientationRow& row, const float* gradients, int n,
                                                         SiftOrientationSamples& samples)
{
    orientationBin(row, gradients, n, samples);
}

__attribute__((target("avx512f"))) void orientationBinAvx512(const SiftOrientationRow& row, const float* gradients,
                                                              int n, SiftOrientationSamples& samples)
{
    orientationBin(row, gradients, n, samples);
}
#endif

constexpr float kEighths = float(8 / kSiftTwoPi);

// The loop is written for the compiler to run lane-wise in each kernel's
// instruction set: no branch but selects, no call.
SIFT_ALWAYS_INLINE void descriptorBin(const SiftDescriptorRow& row, const float* __restrict gradients, int n,
                                      SiftDescriptorSamples& samples)
{
    // Every array apart, so the compiler need not test for overlaps.
    const float* __restrict columnX = row.columnX;
    const float* __restrict columnY = row.columnY;
    const float* __restrict columnGauss = row.columnGauss;
    int* __restrict first = samples.first;
    int* __restrict bts = samples.bt;
    float* __restrict rts = samples.rt;
    float* __restrict w0 = samples.weight[0];
    float* __restrict w1 = samples.weight[1];
    float* __restrict w2 = samples.weight[2];
    float* __restrict w3 = samples.weight[3];
    const float rowX = row.rowX, rowY = row.rowY, rowGauss = row.rowGauss, theta8 = row.theta8;
    for (int i = 0; i < n; ++i) {
        const float nx = columnX[i] + rowX, ny = rowY - columnY[i];
        const int keep = (nx > -2.5f) & (nx < 2.5f) & (ny > -2.5f) & (ny < 2.5f);
        const float weight = columnGauss[i] * rowGauss * gradients[2 * i];
        // Both angles lie in 0 .. 2 pi, so the turn needs at most one turn
        // added to come into 0 .. 8 eighths. A rounding up to 8 is bin 0;
        // one to a hair below 0 is bin 0 too, its shares a hair outside 0
        // .. 1 (holding it at 0 would keep the compiler from running the
        // loop lane-wise).
        const float t = theta8 - kEighths * gradients[2 * i + 1];
        const float nt = t + (t < 0 ? 8.0f : 0.0f);
        // Floors without a call: nx - 0.5 and ny - 0.5 lie within -3 .. 2
        // where kept (and stay small elsewhere).
        const float fx = nx - 0.5f, fy = ny - 0.5f;
        const int tx = int(fx), ty = int(fy);
        const int bx = tx - (float(tx) > fx), by = ty - (float(ty) > fy), bt = int(nt);
        first[i] = keep ? ((by + 3) * 6 + (bx + 3)) * 8 : -1;
        bts[i] = bt;
        rts[i] = nt - float(bt);
        // Along each axis 1 - r to the cell, r to the next (r may round a
        // hair below 0: the shares stay positive).
        const float rx = nx - (float(bx) + 0.5f), ry = ny - (float(by) + 0.5f);
        const float wy0 = weight * std::fabs(1 - ry), wy1 = weight * std::fabs(ry);
        w0[i] = wy0 * std::fabs(1 - rx);
        w1[i] = wy0 * std::fabs(rx);
        w2[i] = wy1 * std::fabs(1 - rx);
        w3[i] = wy1 * std::fabs(rx);
    }
}

void descriptorBinPlain(const SiftDescriptorRow& row, const float* gradients, int n, SiftDescriptorSamples& samples)
{
    descriptorBin(row, gradients, n, samples);
}

#ifdef STITCH_AVX2_KERNELS
__attribute__((target("avx2"))) void descriptorBinAvx2(const SiftDescriptorRow& row, const float* gradients, int n,
                                                        SiftDescriptorSamples& samples)
{
    descriptorBin(row, gradients, n, samples);
}

__attribute__((target("avx512f"))) void descriptorBinAvx512(const SiftDescriptorRow& row, const float* gradients,
                                                             int n, SiftDescriptorSamples& samples)
{
    descriptorBin(row, gradients, n, samples);
}
#endif

// Offsets of the four cells from the first, in floats.
constexpr int kCellSteps[4] = {0, 8, 6 * 8, 7 * 8};

void sharesPlain(float* histogram, const SiftDescriptorSamples& samples, int n)
{
    for (int i = 0; i < n; ++i) {
        if (samples.first[i] < 0)
            continue;
        const int bt = samples.bt[i];
        const int t0 = bt & 7, t1 = (bt + 1) & 7;
        const float rt = samples.rt[i];
        const float st0 = 1 - rt, st1 = rt;
        float* first = histogram + samples.first[i];
        for (int c = 0; c < 4; ++c) {
            float* cell = first + kCellSteps[c];
            cell[t0] += samples.weight[c][i] * st0;
            cell[t1] += samples.weight[c][i] * st1;
        }
    }
}

#ifdef STITCH_AVX2_KERNELS
// The eight bins of a cell at once: the two shares sit in lanes bt and bt
// + 1 of one vector, zeros elsewhere, and adding a zero product leaves a bin
// as it was (no bin is ever -0), so each bin gets the plain kernel's float.
// Cells are many pixels wide: a run of samples falls on the same four
// cells, which stay in registers until the run ends (the sums are the same
// as added in memory one by one).
__attribute__((target("avx2"))) void sharesAvx2(float* histogram, const SiftDescriptorSamples& samples, int n)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i seven = _mm256_set1_epi32(7);
    // 1 - rt and rt in the first two lanes: 1 + rt (-1) is 1 - rt exactly.
    const __m256 one = _mm256_setr_ps(1, 0, 0, 0, 0, 0, 0, 0);
    const __m256 sign = _mm256_setr_ps(-1, 1, 0, 0, 0, 0, 0, 0);
    int i = 0;
    while (i < n) {
        const int at = samples.first[i];
        if (at < 0) {
            ++i;
            continue;
        }
        float* first = histogram + at;
        __m256 cells[4];
        for (int c = 0; c < 4; ++c)
            cells[c] = _mm256_loadu_ps(first + kCellSteps[c]);
        for (; i < n && (samples.first[i] == at || samples.first[i] < 0); ++i) {
            if (samples.first[i] < 0)
                continue;
            const __m256 pair = _mm256_add_ps(one, _mm256_mul_ps(_mm256_set1_ps(samples.rt[i]), sign));
            // Lane j takes element (j - bt) mod 8 of the pair.
            const __m256i from =
                _mm256_and_si256(_mm256_sub_epi32(lanes, _mm256_set1_epi32(samples.bt[i])), seven);
            const __m256 shares = _mm256_permutevar8x32_ps(pair, from);
            for (int c = 0; c < 4; ++c)
                cells[c] = _mm256_add_ps(cells[c], _mm256_mul_ps(_mm256_set1_ps(samples.weight[c][i]), shares));
        }
        for (int c = 0; c < 4; ++c)
            _mm256_storeu_ps(first + kCellSteps[c], cells[c]);
    }
}
#endif

#pragma GCC diagnostic pop

} // namespace

void SiftSmooth(const float* src, float* dst, float* scratch, int w, int h, float sigma, SimdKernel kernel)
{
    float taps[11];
    gaussianTaps(sigma, taps);
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512()) {
        smoothAvx512(src, dst, scratch, w, h, taps);
        return;
    }
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2()) {
        smoothAvx2(src, dst, scratch, w, h, taps);
        return;
    }
#else
    Q_UNUSED(kernel);
#endif
    smoothPlain(src, dst, scratch, w, h, taps);
}

int SiftExtremaInRow(const float* const rows[3][3], int from, int to, float contrast, int* xs, SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512())
        return extremaAvx512(rows, from, to, contrast, xs);
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2())
        return extremaAvx2(rows, from, to, contrast, xs);
#else
    Q_UNUSED(kernel);
#endif
    return extremaPlain(rows, from, to, contrast, xs);
}

void SiftGradientRow(const float* row, const float* up, const float* down, int n, float* out, SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512()) {
        gradientRowAvx512(row, up, down, n, out);
        return;
    }
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2()) {
        gradientRowAvx2(row, up, down, n, out);
        return;
    }
#else
    Q_UNUSED(kernel);
#endif
    gradientRowPlain(row, up, down, n, out);
}

void SiftDescriptorShares(float* histogram, const SiftDescriptorSamples& samples, int n, SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx2 && SimdHasAvx2()) {
        sharesAvx2(histogram, samples, n);
        return;
    }
#else
    Q_UNUSED(kernel);
#endif
    sharesPlain(histogram, samples, n);
}

void SiftDescriptorBin(const SiftDescriptorRow& row, const float* gradients, int n, SiftDescriptorSamples& samples,
                       SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512()) {
        descriptorBinAvx512(row, gradients, n, samples);
        return;
    }
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2()) {
        descriptorBinAvx2(row, gradients, n, samples);
        return;
    }
#else
    Q_UNUSED(kernel);
#endif
    descriptorBinPlain(row, gradients, n, samples);
}

void SiftOrientationBin(const SiftOrientationRow& row, const float* gradients, int n, SiftOrientationSamples& samples,
                        SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512()) {
        orientationBinAvx512(row, gradients, n, samples);
        return;
    }
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2()) {
        orientationBinAvx2(row, gradients, n, samples);
        return;
    }
#else
    Q_UNUSED(kernel);
#endif
    orientationBinPlain(row, gradients, n, samples);
}
