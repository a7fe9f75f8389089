#pragma once

#include "stitch/threads/SimdKernel.h"

// The vectorised inner loops of detection, each a plain and an AVX2 kernel
// (the smoothing, the gradients and the binning of orientation and
// descriptor samples an AVX-512 one too).

// A whole turn: gradient angles run over 0 .. kSiftTwoPi.
inline constexpr double kSiftTwoPi = 6.283185307179586;

// The scale space's Gaussian pass: the fixed 11-tap kernel whatever the
// sigma, along rows, then along columns into dst (which may be src);
// scratch holds 11 rows (11 w floats). Samples past an end take the end
// value. Every output sums its eleven products in tap order, so each kernel
// gives the same floats.
void SiftSmooth(const float* src, float* dst, float* scratch, int w, int h, float sigma,
                SimdKernel kernel = SimdWidestKernel());

// The columns x in from .. to - 1, in order, where a difference v of one
// row is an extremum: at least contrast and above all of its 26
// neighbours, or at most -contrast and below all of them. rows[l][r] is row
// r (above, here, below) of the differences of levels s - 1, s and s + 1;
// columns from - 1 .. to must exist. Writes to xs (room for to - from)
// and returns their number.
int SiftExtremaInRow(const float* const rows[3][3], int from, int to, float contrast, int* xs,
                     SimdKernel kernel = SimdWidestKernel());

// Gradients of n pixels of one row of a level: magnitude and angle (0 .. 2
// pi) of each as a pair in out. row, up and down point at the first pixel
// in its row and in the rows above and below; the pixels left and right of
// the n must exist. The angle is atan2(gy, gx) to within a few units in the
// float's last place, taken in float steps that both kernels share, so
// both give the same floats.
void SiftGradientRow(const float* row, const float* up, const float* down, int n, float* out,
                     SimdKernel kernel = SimdWidestKernel());

// One row of a keypoint's orientation window, from a piece's first column
// on: a sample counts where columnSquare + rowSquare (its squared distance)
// is at most limit, weighs columnGauss rowGauss times its magnitude and
// falls in bin floor(36 a / 2 pi) of its angle a (one rounded up to 36 is
// bin 0).
struct SiftOrientationRow
{
    const double* columnSquare;
    const double* columnGauss;
    double rowSquare, rowGauss, limit;
};

struct SiftOrientationSamples
{
    static constexpr int kCount = 64;
    double weight[kCount];
    int bin[kCount], keep[kCount];
};

// Weighs and bins n samples of a row (their gradients as (magnitude,
// angle) pairs); both kernels give the same doubles.
void SiftOrientationBin(const SiftOrientationRow& row, const float* gradients, int n,
                        SiftOrientationSamples& samples, SimdKernel kernel = SimdWidestKernel());

// Samples of a descriptor's window, binned: sample i falls near the cell
// whose bins start at histogram + first[i] (-1: the sample counts nowhere),
// gives weight[c][i] to that cell (c = 0), the next along x (1), the next
// along y (2) and the one past both (3), and lies rt[i] past orientation
// bin bt[i] (0 .. 8, bin 8 being bin 0).
struct SiftDescriptorSamples
{
    static constexpr int kCount = 64;
    float weight[4][kCount];
    float rt[kCount];
    int first[kCount], bt[kCount];
};

// One row of a descriptor's window, from a piece's first column on: the
// turned cell coordinates of a sample are nx = columnX + rowX and ny = rowY
// - columnY, its weight columnGauss rowGauss times its magnitude; theta8 is
// the keypoint's orientation in eighths of a turn (0 .. 8).
struct SiftDescriptorRow
{
    const float* columnX;
    const float* columnY;
    const float* columnGauss;
    float rowX, rowY, rowGauss, theta8;
};

// Bins n samples of a row (the (magnitude, angle) pairs of their gradients,
// angles in 0 .. 2 pi) into samples: those whose every neighbouring cell
// lies off the 4 x 4 grid count nowhere. Both kernels take the same float
// steps.
void SiftDescriptorBin(const SiftDescriptorRow& row, const float* gradients, int n, SiftDescriptorSamples& samples,
                       SimdKernel kernel = SimdWidestKernel());

// Adds the first n samples' shares to histogram, the 6 x 6 cells of 8 bins
// round the descriptor's 4 x 4 (row by row, x + 6 y cells in): within each
// of its four cells a sample gives bins bt and bt + 1 the cell's weight
// times 1 - rt and rt. Each share is one product added once, in sample
// order, in both kernels.
void SiftDescriptorShares(float* histogram, const SiftDescriptorSamples& samples, int n,
                          SimdKernel kernel = SimdBestKernel());
