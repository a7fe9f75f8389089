#pragma once

// Inner loops that come as a plain kernel for any processor (the reference)
// and an AVX2 one, chosen at run time; both give the same results. A few
// have an AVX-512 one too, the same again.
enum class SimdKernel
{
    Plain,  // any processor: the reference
    Avx2,   // where this build has AVX2 kernels and the processor runs them
    Avx512, // asked of a loop that has an AVX-512 kernel: that where it runs, else AVX2 where that runs
};

// x86-64 builds with GCC or Clang carry the AVX2 kernels (compiled for that
// target alone, without FMA: a fused multiply-add would round differently;
// the library is built never to fuse, for the AVX-512 kernels).
#if defined(__GNUC__) && defined(__x86_64__)
#define STITCH_AVX2_KERNELS 1
#endif

// Whether the AVX2 kernels run here. Inline: the kernels ask once per
// row, millions of times a stitch.
inline bool SimdHasAvx2()
{
#ifdef STITCH_AVX2_KERNELS
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

// Whether the AVX-512 kernels run here: the foundation with the byte, word,
// double-word and vector-length sets every AVX-512 server and desktop
// processor has, and BMI2.
inline bool SimdHasAvx512()
{
#ifdef STITCH_AVX2_KERNELS
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("bmi2");
    return has;
#else
    return false;
#endif
}

// The fastest kernel that runs here, of the loops with a plain and an AVX2
// kernel.
inline SimdKernel SimdBestKernel()
{
    return SimdHasAvx2() ? SimdKernel::Avx2 : SimdKernel::Plain;
}

// The same for a loop that also has an AVX-512 kernel.
inline SimdKernel SimdWidestKernel()
{
    return SimdHasAvx512() ? SimdKernel::Avx512 : SimdBestKernel();
}
