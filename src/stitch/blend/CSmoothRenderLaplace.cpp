// Blending across the seam: Laplacian pyramids of three levels over a band
// centred on the seam, one colour channel at a time; image B receives the
// result and A's side of the overlap.
#include "stitch/blend/CSmoothRender.h"

#include "stitch/blend/SmoothRenderKernels.h"
#include "stitch/blend/SmoothRenderLock.h"
#include "stitch/image/CImage.h"
#include "stitch/image/CMask.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// Joins an image pair along its seam. Run level by level, the methods allocate the pyramids, turn
// seam flags into weights and reduce those, then for a channel gather samples, reduce them, take
// differences between levels, mix them by weight, add the levels up again and write the band into
// image B. The arrays change meaning on the way: after mixing, the weight pyramid holds the result
// and A's pyramid the weights, which must be put back before the next channel is gathered.
// ReplaceData copies A's pixels beside the band and widens B's mask. StitchWithLaplace hands the
// blend to BlendChannels instead.
template <typename T>
int CSmoothRender::AllocLevels(T**& pyramid)
{
    // Levels left from an earlier call are freed first, so allocating twice does not leak.
    ReleaseLevels(pyramid);
    // The empty parentheses null the pointers, so ReleaseLevels can walk a half-filled array after
    // a failure: deleting a null pointer does nothing.
    pyramid = new (std::nothrow) T*[size_t(m_lLevels)]();
    if (!pyramid)
        return StitchNullArgument;
    for (int k = 0; k < m_lLevels; ++k) {
        const size_t samples = size_t(std::max(LevelWidth(k), 0)) * size_t(std::max(LevelHeight(k), 0));
        // A level of zero width or height still gets one element, so its pointer is null only when
        // the allocation failed. The samples start at zero.
        pyramid[k] = new (std::nothrow) T[std::max<size_t>(samples, 1)]();
        if (!pyramid[k]) {
            ReleaseLevels(pyramid);
            return StitchNullArgument;
        }
    }
    return 0;
}

// m_lLevels must still be what it was at allocation: a larger value would read past the pointer
// array, a smaller one would leak levels. Nulling the pointer makes a second release harmless.
template <typename T>
void CSmoothRender::ReleaseLevels(T**& pyramid)
{
    if (!pyramid)
        return;
    for (int k = 0; k < m_lLevels; ++k)
        delete[] pyramid[k];
    delete[] pyramid;
    pyramid = nullptr;
}

int CSmoothRender::AllocPyramid(short**& pyramid)
{
    return AllocLevels(pyramid);
}

int CSmoothRender::AllocPyramid(int**& pyramid)
{
    return AllocLevels(pyramid);
}

void CSmoothRender::ReleasePyramid(short**& pyramid)
{
    ReleaseLevels(pyramid);
}

void CSmoothRender::ReleasePyramid(int**& pyramid)
{
    ReleaseLevels(pyramid);
}

// All or nothing: when one pyramid cannot be had, those already allocated are freed again before
// the error is returned.
int CSmoothRender::AllocMemoryForPyramid()
{
    if (AllocPyramid(m_ppPyramidA) != 0 || AllocPyramid(m_ppPyramidB) != 0 || AllocPyramid(m_ppWeights) != 0) {
        ReleaseMemoryForPyramid();
        return StitchNullArgument;
    }
    return 0;
}

void CSmoothRender::ReleaseMemoryForPyramid()
{
    ReleasePyramid(m_ppPyramidA);
    ReleasePyramid(m_ppPyramidB);
    ReleasePyramid(m_ppWeights);
}

// Fills one band row with A's weight, where kOne means all A and 0 all B. The band has the seam at
// index h, with A's side below it and B's above. The extents give the ramp length left and right
// of the seam and must not exceed h, or the loops would leave the row.
void CSmoothRender::WeightRow(const unsigned char* flags, const unsigned int* extents, int i, int* w) const
{
    const int h = m_lHalfWidth;
    const int band = m_lBandWidth;
    const unsigned char* f = flags + size_t(i) * size_t(band);
    const int left = int(extents[2 * i]);
    const int right = int(extents[2 * i + 1]);
    if (!f[h]) {
        // A hard cut; the seam pixel goes to B.
        std::fill(w, w + h, kOne);
        std::fill(w + h, w + band, 0);
        return;
    }
    // The seam pixel is shared equally, and the ramps on both sides start from this half.
    w[h] = kOne / 2;
    if (left > 0 && f[h - 1]) {
        // The ramp spreads the way from 0.5 to 1 over left pixels without touching either end.
        // With left = 2 the step is 0.2, giving 0.7 and 0.9 before the fill below continues with
        // 1.
        const double step = 1.0 / (2 * left + 1);
        for (int k = 1; k <= left && f[h - k]; ++k)
            w[h - k] = int((0.5 + k * step) * kOne);
    }
    if (left < h)
        std::fill(w, w + (h - left), kOne);
    if (right > 0 && f[h + 1]) {
        // Mirror image of the left ramp: with right = 2 the weights fall to 0.3 and 0.1, then the
        // fill below continues with 0.
        const double step = 1.0 / (2 * right + 1);
        for (int k = 1; k <= right && f[h + k]; ++k)
            w[h + k] = int((0.5 - k * step) * kOne);
    }
    if (right < h)
        std::fill(w + h + right + 1, w + band, 0);
}

// Uses up the seam flags: they are freed here, so a second call finds none and leaves the weights
// alone. The weight pyramid must be allocated before the call.
void CSmoothRender::SetWeightedCoefficients()
{
    for (int i = 0; i < m_lPathRows && m_pSeamFlags && m_pSeamExtents; ++i)
        WeightRow(m_pSeamFlags, m_pSeamExtents, i, m_ppWeights[0] + size_t(i) * size_t(m_lBandWidth));
    delete[] m_pSeamFlags;
    delete[] m_pSeamExtents;
    m_pSeamFlags = nullptr;
    m_pSeamExtents = nullptr;
}

int CSmoothRender::GetOriginOverlapDataHorz()
{
    return GetOriginOverlapData();
}

int CSmoothRender::GetOriginOverlapDataVert()
{
    return GetOriginOverlapData();
}

namespace {

// A mask bit as CMask::IsMask reads it (clear outside the mask).
inline bool Covered(const CMask* mask, int x, int y)
{
    // A negative coordinate becomes a huge unsigned number, so the single comparison with the size
    // rejects both ends. Bits count from the low end of each byte: column 10 is bit 2 of byte 1.
    const unsigned column = unsigned(x);
    const unsigned row = unsigned(y);
    const unsigned char* bits = mask->Bits();
    return bits && row < mask->Height() && column < mask->Width()
        && (bits[size_t(row) * mask->Stride() + column / 8] >> (column % 8) & 1);
}

// The pixels from .. from + count - 1 of a mask row all lie inside the mask.
bool RowInside(const CMask* mask, int row, int from, int count)
{
    // The sum is taken in 64 bits, so a large start plus a large count cannot wrap round and pass
    // as inside.
    return mask->Bits() && unsigned(row) < mask->Height() && from >= 0
        && std::uint64_t(from) + std::uint64_t(count) <= mask->Width();
}

// ... and are all covered.
bool RowCovered(const CMask* mask, int row, int from, int count)
{
    if (!RowInside(mask, row, from, count))
        return false;
    const unsigned char* bits = mask->Bits() + size_t(row) * mask->Stride();
    const int end = from + count;
    int x = from;
    // Single bits up to a byte boundary, then whole bytes, then the remaining bits. For from = 5
    // and count = 14 that is columns 5 to 7, byte 1 for columns 8 to 15, and columns 16 to 18.
    for (; x < end && x % 8 != 0; ++x)
        if (!(bits[x / 8] >> (x % 8) & 1))
            return false;
    for (; x + 8 <= end; x += 8)
        if (bits[x / 8] != 0xFF)
            return false;
    for (; x < end; ++x)
        if (!(bits[x / 8] >> (x % 8) & 1))
            return false;
    return true;
}

// Sets the bits from .. from + count - 1 of a mask row (inside the mask).
void CoverRun(CMask* mask, int row, int from, int count)
{
    unsigned char* bits = mask->Bits() + size_t(row) * mask->Stride();
    const int end = from + count;
    int x = from;
    for (; x < end && x % 8 != 0; ++x)
        bits[x / 8] |= (unsigned char)(1u << (x % 8));
    // The loop above ended either at the end of the run or on a byte boundary, so if eight pixels
    // remain, x is aligned and memset touches no bit outside the run.
    if (x + 8 <= end) {
        std::memset(bits + x / 8, 0xFF, size_t((end - x) / 8));
        x += (end - x) / 8 * 8;
    }
    for (; x < end; ++x)
        bits[x / 8] |= (unsigned char)(1u << (x % 8));
}

// How many of the count pixels from (x, y) on, along the row (along) or
// down the column, the mask covers (value) or leaves out (!value) as it
// does the first, as Covered reads each: off the mask none is covered.
int CoveredRun(const CMask* mask, int x, int y, bool along, int count, bool value)
{
    const unsigned char* bits = mask->Bits();
    const unsigned width = mask->Width(), height = mask->Height();
    int j = 0;
    if (along) {
        // A row off the mask has no covered pixel: a covered run ends at once, an uncovered one
        // takes the whole count.
        if (!bits || unsigned(y) >= height)
            return value ? 0 : count;
        const unsigned char* line = bits + size_t(y) * mask->Stride();
        const unsigned char whole = value ? 0xFF : 0x00;
        while (j < count) {
            // Columns left of the mask turn into huge values here and so count as uncovered, like
            // those beyond its width.
            const unsigned column = unsigned(x + j);
            const bool on = column < width;
            // Whole bytes of the run at a time.
            if (on && column % 8 == 0 && j + 8 <= count && column + 8 <= width && line[column / 8] == whole) {
                j += 8;
                continue;
            }
            if ((on && (line[column / 8] >> (column % 8) & 1)) != value)
                break;
            ++j;
        }
        return j;
    }
    const unsigned column = unsigned(x);
    if (!bits || column >= width)
        return value ? 0 : count;
    // Down a column the byte offset and the bit stay the same, and only the row's stride changes.
    const unsigned char* byte = bits + column / 8;
    const int bit = int(column % 8);
    for (; j < count; ++j) {
        const unsigned row = unsigned(y + j);
        if ((row < height && (byte[size_t(row) * mask->Stride()] >> bit & 1)) != value)
            break;
    }
    return j;
}

// One channel of a run of pixels three bytes apart, from A and from B. Built
// also for wider vector units: the stride needs byte shuffles. One clone set
// a sample type, as Clang clones no templates.
template <typename T>
SMOOTH_RENDER_INLINE void ChannelRunOf(const unsigned char* __restrict a, const unsigned char* __restrict b,
                                       int count, T* __restrict ta, T* __restrict tb)
{
    // The restrict qualifiers promise that the output rows overlap neither each other nor the
    // sources; a caller that breaks this gets undefined results.
    for (int j = 0; j < count; ++j) {
        ta[j] = T(a[3 * j]);
        tb[j] = T(b[3 * j]);
    }
}

SMOOTH_RENDER_CLONES void ChannelRun(const unsigned char* __restrict a, const unsigned char* __restrict b, int count,
                                     short* __restrict ta, short* __restrict tb)
{
    ChannelRunOf(a, b, count, ta, tb);
}

SMOOTH_RENDER_CLONES void ChannelRun(const unsigned char* __restrict a, const unsigned char* __restrict b, int count,
                                     int* __restrict ta, int* __restrict tb)
{
    ChannelRunOf(a, b, count, ta, tb);
}

} // namespace

// Reads the band around the seam in path row i for the current channel. Band index 0 stands for
// graph column s - h, so the seam lands at index h whatever its column. Samples beyond the graph,
// and the whole row when it has no seam point, are left as the caller set them. Pass a and b
// together, or both null to do nothing but widen the mask.
template <typename T>
void CSmoothRender::GatherRow(const SmoothRenderLock& lockA, const SmoothRenderLock& lockB, int i, T* a, T* b,
                              bool widenMask)
{
    const int s = PathColumn(i);
    if (s == kNoSeamPoint)
        return;
    const int c = m_lChannel;
    // Channel 0 takes bits 16 to 23 of the colour, channel 1 bits 8 to 15 and channel 2 bits 0 to
    // 7.
    const T fill = T((m_pOptions->m_lFillColour >> (16 - 8 * c)) & 0xFF);
    const int row = FirstPathRow() + i;
    const int h = m_lHalfWidth;
    // The band is clipped to the graph. With s = 3 and h = 8, x0 is 0 and the first sample goes to
    // band index 5.
    const int x0 = std::max(s - h, 0);
    const int x1 = std::min(s + h, m_lWidth - 1);
    if (x0 > x1)
        return;
    // Pixel of graph column x0 and the step to the next column: along an
    // image row for a horizontal pair, down an image column for a vertical.
    int px = 0;
    int py = 0;
    PixelOf(row, x0, &px, &py);
    const int dx = m_bHorizontal ? 1 : 0;
    const int dy = m_bHorizontal ? 0 : 1;
    const int ax = m_OverlapA.left + px, ay = m_OverlapA.top + py;
    const int bx = m_OverlapB.left + px, by = m_OverlapB.top + py;
    const unsigned char* pa = a ? lockA.pixel(ax, ay) + c : nullptr;
    const unsigned char* pb = a ? lockB.pixel(bx, by) + c : nullptr;
    // Bytes from one graph column to the next: one pixel along an image row, or one image row down
    // for a vertical pair.
    const std::ptrdiff_t stepA = m_bHorizontal ? 3 : m_pImageA->Stride();
    const std::ptrdiff_t stepB = m_bHorizontal ? 3 : m_pImageB->Stride();
    const int count = x1 - x0 + 1;
    // Runs of pixels each image covers alike: both (the usual case, a
    // copy), one, or neither (the fill colour). B's mask is widened over
    // A's pixels it leaves out, each bit after it was read, as one pixel
    // after another would.
    T* outA = a ? a + (x0 - (s - h)) : nullptr;
    T* outB = b ? b + (x0 - (s - h)) : nullptr;
    for (int j = 0; j < count;) {
        const int xa = ax + j * dx, ya = ay + j * dy, xb = bx + j * dx, yb = by + j * dy;
        const bool inA = Covered(m_pMaskA, xa, ya);
        const bool inB = Covered(m_pMaskB, xb, yb);
        // Both runs start from the state just read at this pixel, so each is at least 1 and the
        // loop moves forward.
        const int run = std::min(CoveredRun(m_pMaskA, xa, ya, m_bHorizontal, count - j, inA),
                                 CoveredRun(m_pMaskB, xb, yb, m_bHorizontal, count - j, inB));
        if (a) {
            const unsigned char* fromA = pa + j * stepA;
            const unsigned char* fromB = pb + j * stepB;
            T* toA = outA + j;
            T* toB = outB + j;
            if (inA && inB && m_bHorizontal) {
                ChannelRun(fromA, fromB, run, toA, toB);
            } else if (inA && inB) {
                for (int k = 0; k < run; ++k)
                    toA[k] = fromA[k * stepA], toB[k] = T(fromB[k * stepB]);
            } else if (inA) {
                // Where only one image has a pixel, both sides get it. Their difference is then
                // zero, and the missing image brings no foreign colour into the blend.
                for (int k = 0; k < run; ++k)
                    toA[k] = toB[k] = fromA[k * stepA];
            } else if (inB) {
                for (int k = 0; k < run; ++k)
                    toA[k] = toB[k] = fromB[k * stepB];
            } else {
                std::fill(toA, toA + run, fill);
                std::fill(toB, toB + run, fill);
            }
        }
        if (widenMask && inA && !inB) {
            // Bits off the mask are left out, as SetPixel leaves them.
            const int left = std::max(xb, 0);
            // With xb = -2 and run = 5, left is 0 and three bits are set, for columns 0 to 2.
            if (m_bHorizontal && xb + run > left)
                m_pMaskB->SetRun(unsigned(yb), unsigned(left), unsigned(xb + run - left));
            else if (!m_bHorizontal)
                for (int k = 0; k < run; ++k)
                    m_pMaskB->SetPixel(unsigned(yb + k), unsigned(xb), true);
        }
        j += run;
    }
}

// The level-at-a-time gather fills 16-bit levels, the streaming blend
// 32-bit rows.
template void CSmoothRender::GatherRow<short>(const SmoothRenderLock&, const SmoothRenderLock&, int, short*, short*, bool);
// The template's body is in a source file, so other sources can link to it only for the types
// instantiated here.
template void CSmoothRender::GatherRow<int>(const SmoothRenderLock&, const SmoothRenderLock&, int, int*, int*, bool);

// Fills level 0 of both image pyramids for the current channel. Only channel 2 widens B's mask:
// done for an earlier one, the next channel would find B covered there and read B's own samples in
// place of A's.
int CSmoothRender::GetOriginOverlapData()
{
    const size_t samples = size_t(m_lBandWidth) * size_t(m_lPathRows);
    // GatherRow skips rows without a seam point and columns outside the graph, so without this
    // they would keep samples from the previous channel.
    std::fill(m_ppPyramidA[0], m_ppPyramidA[0] + samples, short(0));
    std::fill(m_ppPyramidB[0], m_ppPyramidB[0] + samples, short(0));
    // m_pPath[1] is the last row of the seam; a first row beyond it means the path holds no rows.
    if (!m_pPath || FirstPathRow() > m_pPath[1])
        return 0;
    SmoothRenderLock lockA(m_pImageA);
    SmoothRenderLock lockB(m_pImageB);
    if (!lockA.ok() || !lockB.ok())
        return StitchBadArgument;
    for (int i = 0; i < m_lPathRows; ++i)
        GatherRow(lockA, lockB, i, m_ppPyramidA[0] + size_t(i) * size_t(m_lBandWidth),
                  m_ppPyramidB[0] + size_t(i) * size_t(m_lBandWidth), m_lChannel == 2);
    return 0;
}

int CSmoothRender::ReplaceWithLaplaceHorz()
{
    return ReplaceWithLaplace();
}

int CSmoothRender::ReplaceWithLaplaceVert()
{
    return ReplaceWithLaplace();
}

// Writes one blended band row into the current channel of image B, clipped to the graph just as
// GatherRow clipped it, so that index and pixel match. v holds samples scaled by kOne.
void CSmoothRender::WriteRow(const SmoothRenderLock& lockB, int i, const int* v)
{
    const int s = PathColumn(i);
    if (s == kNoSeamPoint)
        return;
    const int row = FirstPathRow() + i;
    const int h = m_lHalfWidth;
    const int x0 = std::max(s - h, 0);
    const int x1 = std::min(s + h, m_lWidth - 1);
    if (x0 > x1)
        return;
    int px = 0;
    int py = 0;
    PixelOf(row, x0, &px, &py);
    unsigned char* out = lockB.pixel(m_OverlapB.left + px, m_OverlapB.top + py) + m_lChannel;
    const std::ptrdiff_t step = m_bHorizontal ? 3 : m_pImageB->Stride();
    for (int x = x0; x <= x1; ++x, out += step) {
        // Adding levels back up can overshoot the byte range, hence the clamp at both ends. In
        // between, the shift drops the scale and the fraction, so 200.5 is written as 200.
        const int value = v[x - (s - h)];
        *out = (unsigned char)(value < 0 ? 0 : value >= 256 * kOne ? 255 : value >> 12);
    }
}

// Takes its samples from level 0 of the weight pyramid, so it must run after
// ReconstructLaplacePyramid has left the result there and before ResetWeightedLaplacePyramid
// overwrites it with weights.
int CSmoothRender::ReplaceWithLaplace()
{
    if (!m_pPath || FirstPathRow() > m_pPath[1])
        return 0;
    SmoothRenderLock lockB(m_pImageB);
    if (!lockB.ok())
        return StitchBadArgument;
    for (int i = 0; i < m_lPathRows; ++i)
        WriteRow(lockB, i, m_ppWeights[0] + size_t(i) * size_t(m_lBandWidth));
    return 0;
}

int CSmoothRender::ReplaceDataHorz()
{
    return ReplaceData();
}

int CSmoothRender::ReplaceDataVert()
{
    return ReplaceData();
}

// Copies A's side of the overlap, graph columns from 0 up to the band, into B and marks the copied
// pixels in B's mask. The band itself is left to the blend.
int CSmoothRender::ReplaceData()
{
    if (!m_pPath || FirstPathRow() > m_pPath[1])
        return 0;
    SmoothRenderLock lockA(m_pImageA);
    SmoothRenderLock lockB(m_pImageB);
    // Refused, the pair would pass as joined with A's side never copied.
    if (!lockA.ok() || !lockB.ok())
        return StitchBadArgument;
    const int first = FirstPathRow();
    const int last = m_pPath[1];
    // Copies the first columns pixels of a graph row; a count of zero or less, as when the band
    // reaches the left edge, copies nothing.
    auto copyRow = [&](int row, int columns) {
        const int count = std::min(columns, m_lWidth);
        if (count <= 0)
            return;
        int px0 = 0;
        int py0 = 0;
        PixelOf(row, 0, &px0, &py0);
        const int ax0 = m_OverlapA.left + px0, ay0 = m_OverlapA.top + py0;
        const int bx0 = m_OverlapB.left + px0, by0 = m_OverlapB.top + py0;
        // The single copy needs a graph row that is contiguous in memory, hence a horizontal pair,
        // and two different images, since memcpy must not be given overlapping ranges.
        if (m_bHorizontal && m_pImageA != m_pImageB && RowCovered(m_pMaskA, ay0, ax0, count)
            && RowInside(m_pMaskB, by0, bx0, count)) {
            // A covers the whole run: one copy, one run of mask bits.
            std::memcpy(lockB.pixel(bx0, by0), lockA.pixel(ax0, ay0), size_t(count) * 3);
            CoverRun(m_pMaskB, by0, bx0, count);
            return;
        }
        // Pixel by pixel, so that those A does not cover keep B's content and B's mask bit.
        for (int x = 0; x < std::min(columns, m_lWidth); ++x) {
            int px = 0;
            int py = 0;
            PixelOf(row, x, &px, &py);
            const int ax = m_OverlapA.left + px, ay = m_OverlapA.top + py;
            if (!m_pMaskA->IsMask(unsigned(ay), unsigned(ax)))
                continue;
            const int bx = m_OverlapB.left + px, by = m_OverlapB.top + py;
            std::memcpy(lockB.pixel(bx, by), lockA.pixel(ax, ay), 3);
            m_pMaskB->SetPixel(unsigned(by), unsigned(bx), true);
        }
    };
    // A missing seam point counts as column 0, so the rows beyond that end of the seam copy
    // nothing.
    auto seamOr = [](unsigned short column) { return column == kNoSeamPoint ? 0 : int(column); };
    const int firstColumn = seamOr(PathColumn(0));
    const int lastColumn = seamOr(PathColumn(m_lPathRows - 1));
    // Rows above and below the seam have no band, so they are copied right up to the column of the
    // nearest seam end.
    for (int row = 0; row < first; ++row)
        copyRow(row, firstColumn);
    // Stops where the blended band begins: with s = 40 and a half width of 8, columns 0 to 31 are
    // copied and the band starts at 32.
    for (int i = 0; i < m_lPathRows; ++i) {
        const unsigned short s = PathColumn(i);
        if (s != kNoSeamPoint)
            copyRow(first + i, int(s) - m_lHalfWidth);
    }
    for (int row = last + 1; row < m_lHeight; ++row)
        copyRow(row, lastColumn);
    return 0;
}

// Builds each level of A and B from the one below it. Level 0 must be gathered first, and
// StartupLaplacePyramid must wait, since it overwrites these levels in place.
int CSmoothRender::StartupGaussianPyramid()
{
    for (int k = 1; k < m_lLevels; ++k) {
        if (Reduce2D(m_ppPyramidA[k - 1], LevelWidth(k - 1), LevelHeight(k - 1), m_ppPyramidA[k]) != 0
            || Reduce2D(m_ppPyramidB[k - 1], LevelWidth(k - 1), LevelHeight(k - 1), m_ppPyramidB[k]) != 0)
            return StitchNullArgument;
    }
    return 0;
}

// Reduces the weights like the images, so the transition gets wider, in level 0 pixels, at each
// coarser level.
int CSmoothRender::StartupWeightedGaussianPyramid()
{
    for (int k = 1; k < m_lLevels; ++k)
        if (Reduce2D(m_ppWeights[k - 1], LevelWidth(k - 1), LevelHeight(k - 1), m_ppWeights[k]) != 0)
            return StitchNullArgument;
    return 0;
}

// Mixes A and B at each level. Both must already hold differences, and the weights must be reduced
// to all levels.
void CSmoothRender::StartupWeightedLaplacePyramid()
{
    for (int k = 0; k < m_lLevels; ++k) {
        const size_t samples = size_t(LevelWidth(k)) * size_t(LevelHeight(k));
        short* a = m_ppPyramidA[k];
        const short* b = m_ppPyramidB[k];
        int* w = m_ppWeights[k];
        for (size_t i = 0; i < samples; ++i) {
            const int weight = w[i];
            // The result keeps the kOne scale: with equal weights, a = 100 and b = 60 give 80 *
            // kOne.
            w[i] = b[i] * (kOne - weight) + a[i] * weight;
            // A's sample is no longer needed, so its place keeps the weight that the result has
            // just overwritten.
            a[i] = short(weight);
        }
    }
}

// Brings back the weights parked in A's pyramid, so they need not be reduced again for the next
// channel. Call it after the result is written and before new samples are gathered into A.
void CSmoothRender::ResetWeightedLaplacePyramid()
{
    for (int k = 0; k < m_lLevels; ++k) {
        const size_t samples = size_t(LevelWidth(k)) * size_t(LevelHeight(k));
        std::copy(m_ppPyramidA[k], m_ppPyramidA[k] + samples, m_ppWeights[k]);
    }
}

// Turns the reduced levels into differences, in place; the coarsest level stays as it is. A failed
// expansion frees all pyramids, while a cancel leaves them allocated.
int CSmoothRender::StartupLaplacePyramid(int progressStart, int progressEnd)
{
    if (CStitchOptions::ShowProgress(progressStart))
        return StitchCancelled;
    // The order must rise: level k is expanded while it still holds the plain reduced image, and
    // becomes a difference itself only in the next round.
    for (int k = 1; k < m_lLevels; ++k) {
        if (Expand2D(m_ppPyramidA[k], LevelWidth(k - 1), LevelHeight(k - 1), m_ppPyramidA[k - 1], false) != 0
            || Expand2D(m_ppPyramidB[k], LevelWidth(k - 1), LevelHeight(k - 1), m_ppPyramidB[k - 1], false) != 0) {
            ReleaseMemoryForPyramid();
            return StitchNullArgument;
        }
        // The divisor 2 is the number of steps for three levels: from 20 to 40 this reports 30,
        // then 40.
        if (CStitchOptions::ShowProgress(int(progressStart + k * double(progressEnd - progressStart) / 2)))
            return StitchCancelled;
    }
    return CStitchOptions::ShowProgress(progressEnd) ? StitchCancelled : StitchOk;
}

// Collapses the mixed levels into level 0 of the weight pyramid, which then holds the blended
// band, still scaled by kOne.
int CSmoothRender::ReconstructLaplacePyramid(int progressStart, int progressEnd)
{
    if (CStitchOptions::ShowProgress(progressStart))
        return StitchCancelled;
    // Runs from the coarsest level down, since a level must have received everything coarser
    // before it is expanded into the next finer one.
    for (int k = m_lLevels - 1; k >= 1; --k) {
        if (Expand2D(m_ppWeights[k], LevelWidth(k - 1), LevelHeight(k - 1), m_ppWeights[k - 1], true) != 0) {
            ReleaseMemoryForPyramid();
            return StitchNullArgument;
        }
        if (CStitchOptions::ShowProgress(int(progressStart + (m_lLevels - k) * double(progressEnd - progressStart) / 2)))
            return StitchCancelled;
    }
    return CStitchOptions::ShowProgress(progressEnd) ? StitchCancelled : StitchOk;
}

int CSmoothRender::StitchWithLaplace(int progressStart, int progressEnd)
{
    // The blend runs down the band row by row (CSmoothRenderStream.cpp):
    // no whole pyramid is held, and none is left when it ends.
    ReleaseMemoryForPyramid();
    return BlendChannels(progressStart, progressEnd);
}
