// Pairwise comparison of two images on the ordering layer: a full search
// over a window of offsets with an exposure-compensated, capped absolute
// difference.
//
// Neighbouring shots of a hand-held panorama differ in exposure (up to a
// stop between frames) and vignetting, both of which scale the pixels
// rather than shift them: taking out only the mean difference leaves a
// residue proportional to the overlap's contrast, and on the small
// ordering layer that residue outweighed the content, so a thin overlap
// of two unrelated shots could beat the true neighbour. The overlap's
// mean ratio is taken out instead. Something that moved between the two
// shots (a person, a car) disagrees wholly where it is; capping each
// byte's difference keeps it from outvoting the rest of the overlap. The
// cap lies above the mean difference of the good-link limits (1650 and
// 2050 are 34 and 43 levels a byte), so those limits still part good
// links from bad.

#include "stitch/order/CAutoOrder.h"
#include "stitch/order/OrderKernels.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <limits>
#include <vector>

tagRECT CAutoOrder::CalcCorrelRegion(CImage* image, bool vertical)
{
    const int w = image->Width();
    const int h = image->Height();
    const int style = Style();
    tagRECT r;
    if (style == 1 || (style == 3 && vertical)) {
        r.left = std::min(-w / 10, -6);
        r.right = std::max(w / 10, 6);
        r.top = 0;
        r.bottom = std::max(5 * h / 6, h - 8);
    } else if (style == 2 || Cols() * Rows() >= 11) {
        r.left = 0;
        r.right = std::max(3 * w / 4, w - 12);
        r.top = std::min(-h / 10, -4);
        r.bottom = std::max(h / 10, 4);
    } else {
        r.left = 0;
        r.right = std::max(7 * w / 8, w - 8);
        r.top = std::min(-h / 10, -6);
        r.bottom = std::max(h / 10, 6);
    }
    return r;
}

namespace {

// Runs work (returning a code) with both images locked, when both are 24-bit;
// a refused lock or another depth is a bad argument. A search made on the
// spot and one queued for later take the same locks.
template <typename Work>
int WithLocked24(CImage* a, CImage* b, Work work)
{
    if (CImage::LockBoth(*a, *b) != 0)
        return StitchBadArgument;
    const int code = a->BitCount() != 24 || b->BitCount() != 24 ? int(StitchBadArgument) : work();
    b->Unlock();
    a->Unlock();
    return code;
}

// The exposure ratio B / A of an overlap in fixed point, held to two stops
// either way: a near-black overlap says nothing of the exposure.
int OverlapGain(long long sumA, long long sumB)
{
    if (sumA <= 0)
        return kOrderGainOne;
    const long long gain = (sumB * kOrderGainOne + sumA / 2) / sumA;
    return int(std::clamp<long long>(gain, kOrderGainLow, kOrderGainHigh));
}

// The sum of a 24-bit picture's bytes over any rectangle, read from a
// table of sums from the top left: every offset's means at the cost of four
// look-ups, not a pass over its overlap. Without memory for the table the
// rectangle is summed directly (the search runs on worker threads, where
// nothing may throw).
class ByteSums
{
public:
    ByteSums(const unsigned char* bits, int stride, int width, int height)
        : m_Bits(bits)
        , m_Stride(stride)
        , m_Width(width)
    {
        try {
            m_Table.assign(size_t(width + 1) * size_t(height + 1), 0);
        } catch (const std::bad_alloc&) {
            return;
        }
        for (int y = 0; y < height; ++y) {
            const unsigned char* p = bits + size_t(y) * stride;
            long long row = 0;
            for (int x = 0; x < width; ++x, p += 3) {
                row += p[0] + p[1] + p[2];
                m_Table[At(x + 1, y + 1)] = m_Table[At(x + 1, y)] + row;
            }
        }
    }
    // Columns [left, right), rows [top, bottom).
    long long Over(int left, int top, int right, int bottom) const
    {
        if (!m_Table.empty())
            return m_Table[At(right, bottom)] - m_Table[At(right, top)] - m_Table[At(left, bottom)]
                + m_Table[At(left, top)];
        long long sum = 0;
        for (int y = top; y < bottom; ++y) {
            const unsigned char* p = m_Bits + size_t(y) * m_Stride + size_t(left) * 3;
            for (int k = 0; k < (right - left) * 3; ++k)
                sum += p[k];
        }
        return sum;
    }

private:
    size_t At(int x, int y) const { return size_t(y) * size_t(m_Width + 1) + size_t(x); }
    const unsigned char* m_Bits;
    int m_Stride;
    int m_Width;
    std::vector<long long> m_Table;
};

} // namespace

int CAutoOrder::CoarseAlign(CImage* a, CImage* b, int& dx, int& dy, double& score, bool vertical)
{
    return WithLocked24(a, b, [&] {
        SearchOffsets(CorrelPlane{a->Bits(), a->Stride(), a->Width(), a->Height()},
                      CorrelPlane{b->Bits(), b->Stride(), b->Width(), b->Height()}, CalcCorrelRegion(a, vertical),
                      dx, dy, score);
        return 0;
    });
}

void CAutoOrder::SearchOffsets(const CorrelPlane& a, const CorrelPlane& b, const tagRECT& window, int& dx, int& dy,
                               double& score)
{
    const int wa = a.width;
    const int ha = a.height;
    const int wb = b.width;
    const int hb = b.height;
    const unsigned char* bitsA = a.bits;
    const unsigned char* bitsB = b.bits;
    const int strideA = a.stride;
    const int strideB = b.stride;
    double best = std::numeric_limits<double>::max();
    dx = 0;
    dy = 0;
    const ByteSums sumsA(a.bits, a.stride, wa, ha);
    const ByteSums sumsB(b.bits, b.stride, wb, hb);
    for (int oy = window.top; oy < window.bottom; ++oy)
        for (int ox = window.left; ox < window.right; ++ox) {
            const int left = std::max(0, ox);
            const int right = std::min(wa, ox + wb);
            const int top = std::max(0, oy);
            const int bottom = std::min(ha, oy + hb);
            const int wo = right - left;
            const int ho = bottom - top;
            if (wo < 3 || ho < 3)
                continue;
            const long long sumA = sumsA.Over(left, top, right, bottom);
            const long long sumB = sumsB.Over(left - ox, top - oy, right - ox, bottom - oy);
            const long long pixels = static_cast<long long>(wo) * ho;
            const int gain = OverlapGain(sumA, sumB);
            long long sum = 0;
            bool worse = false;
            for (int y = top; y < bottom && !worse; ++y) {
                const unsigned char* pa = bitsA + size_t(y) * strideA + size_t(left) * 3;
                const unsigned char* pb = bitsB + size_t(y - oy) * strideB + size_t(left - ox) * 3;
                sum += OrderRowDifference(pa, pb, wo * 3, gain);
                worse = 16.0 * double(sum) / double(pixels) >= best;
            }
            if (worse)
                continue;
            const double s = 16.0 * double(sum) / double(pixels);
            if (s < best) {
                best = s;
                dx = ox;
                dy = oy;
            }
        }
    score = best;
}

bool CAutoOrder::Copy(CStitchElement* e, CImage* image, CorrelPlane& plane)
{
    for (const LayerCopy& copy : m_Copies)
        if (copy.element == e) {
            plane = copy.plane;
            return true;
        }
    const int width = image->Width(), height = image->Height();
    const size_t row = size_t(width) * 3;
    try {
        LayerCopy copy{e, std::vector<unsigned char>(row * size_t(height)), CorrelPlane{}};
        for (int y = 0; y < height; ++y)
            std::memcpy(copy.pixels.data() + row * size_t(y), image->Bits() + size_t(y) * image->Stride(), row);
        copy.plane = CorrelPlane{copy.pixels.data(), int(row), width, height};
        plane = copy.plane;
        // Moving the copy keeps its pixels where they are.
        m_Copies.push_back(std::move(copy));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int CAutoOrder::QueueCorrelation(CStitchElement* ea, CImage* a, CStitchElement* eb, CImage* b, tagPOINT position,
                                 bool vertical)
{
    return WithLocked24(a, b, [&] {
        CorrelPlane pa, pb;
        if (!Copy(ea, a, pa) || !Copy(eb, b, pb))
            return int(StitchNullArgument);
        try {
            m_Pending.push_back(PendingCorrel{ea, vertical, position, pa, pb, CalcCorrelRegion(a, vertical)});
        } catch (const std::bad_alloc&) {
            return int(StitchNullArgument);
        }
        return 0;
    });
}

void CAutoOrder::RunPendingCorrelations()
{
    StitchThreads::For(int(m_Pending.size()), [this](int i) {
        PendingCorrel& p = m_Pending[size_t(i)];
        SearchOffsets(p.a, p.b, p.window, p.dx, p.dy, p.score);
    });
    // In the order collected: each list as if searched one by one.
    for (const PendingCorrel& p : m_Pending) {
        COrderList* list = p.lower ? Lowers(p.element) : Rights(p.element);
        if (list)
            list->records.push_back({p.position, {p.dx, p.dy}, p.score});
    }
    m_Pending.clear();
    m_Copies.clear();
}
