#include "stitch/order/OrderKernels.h"

#include <algorithm>
#include <cstdlib>

#ifdef STITCH_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace {

std::int64_t rowDifferencePlain(const unsigned char* a, const unsigned char* b, int n, int gain)
{
    std::int64_t sum = 0;
    for (int k = 0; k < n; ++k)
        sum += std::min(kOrderDifferenceCap,
                        std::abs(((a[k] * gain + kOrderGainOne / 2) >> kOrderGainBits) - b[k]));
    return sum;
}

#ifdef STITCH_AVX2_KERNELS
// Sixteen bytes a step in 16-bit lanes. The rounding multiply gives
// ((a 2^7) gain + 2^14) >> 15, which is (a gain + 128) >> 8 exactly: a 2^7
// stays below 2^15, and the product (at most 255 gain) within 16 bits once
// shifted.
__attribute__((target("avx2"))) std::int64_t rowDifferenceAvx2(const unsigned char* a, const unsigned char* b, int n,
                                                                int gain)
{
    static_assert(kOrderGainBits == 8, "the rounding multiply's shifts assume 8 bits of gain fraction");
    const __m256i gains = _mm256_set1_epi16(short(gain));
    const __m256i cap = _mm256_set1_epi16(kOrderDifferenceCap);
    const __m256i ones = _mm256_set1_epi16(1);
    __m256i sums = _mm256_setzero_si256();
    int k = 0;
    // Each 32-bit lane takes at most 2 x 48 a step: a row of up to 2^24
    // bytes cannot overflow it.
    for (; k + 16 <= n; k += 16) {
        const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)));
        const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)));
        const __m256i scaled = _mm256_mulhrs_epi16(_mm256_slli_epi16(va, 7), gains);
        const __m256i difference = _mm256_min_epi16(_mm256_abs_epi16(_mm256_sub_epi16(scaled, vb)), cap);
        sums = _mm256_add_epi32(sums, _mm256_madd_epi16(difference, ones));
    }
    const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4e));
    const __m128i one = _mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xb1));
    return std::int64_t(std::uint32_t(_mm_cvtsi128_si32(one))) + rowDifferencePlain(a + k, b + k, n - k, gain);
}

// The same in 32 lanes, the row's last bytes loaded under a mask: the
// lanes past its end read zeros on both sides and add nothing.
__attribute__((target("avx512f,avx512bw,avx512vl"))) std::int64_t rowDifferenceAvx512(const unsigned char* a,
                                                                                       const unsigned char* b, int n,
                                                                                       int gain)
{
    const __m512i gains = _mm512_set1_epi16(short(gain));
    const __m512i cap = _mm512_set1_epi16(kOrderDifferenceCap);
    const __m512i ones = _mm512_set1_epi16(1);
    constexpr __mmask32 kAll = ~__mmask32(0);
    __m512i sums = _mm512_setzero_si512();
    for (int k = 0; k < n; k += 32) {
        const __mmask32 live = n - k >= 32 ? kAll : (__mmask32(1) << (n - k)) - 1;
        // The zero-masked forms: GCC 12 takes the plain ones' undefined
        // start value for an uninitialised read.
        const __m512i va = _mm512_maskz_cvtepu8_epi16(kAll, _mm256_maskz_loadu_epi8(live, a + k));
        const __m512i vb = _mm512_maskz_cvtepu8_epi16(kAll, _mm256_maskz_loadu_epi8(live, b + k));
        const __m512i scaled = _mm512_mulhrs_epi16(_mm512_maskz_slli_epi16(kAll, va, 7), gains);
        const __m512i difference =
            _mm512_min_epi16(_mm512_maskz_abs_epi16(kAll, _mm512_sub_epi16(scaled, vb)), cap);
        sums = _mm512_add_epi32(sums, _mm512_madd_epi16(difference, ones));
    }
    alignas(64) std::uint32_t lanes[16];
    _mm512_store_si512(lanes, sums);
    std::int64_t total = 0;
    for (const std::uint32_t lane : lanes)
        total += lane;
    return total;
}
#endif

} // namespace

std::int64_t OrderRowDifference(const unsigned char* a, const unsigned char* b, int n, int gain, SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512() && n < (1 << 24))
        return rowDifferenceAvx512(a, b, n, gain);
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2() && n < (1 << 24))
        return rowDifferenceAvx2(a, b, n, gain);
#else
    (void)kernel;
#endif
    return rowDifferencePlain(a, b, n, gain);
}
