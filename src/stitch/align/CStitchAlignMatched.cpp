#include "stitch/align/CStitchAlign.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kNoSpread = -1.0;

// How much the neighbour's part of the overlap changes along the pair, on
// a layer: the standard deviation, in grey levels, of its column means
// (a horizontal pair) or row means (a vertical one). Noise and grain
// average out; what is left is the structure the coarse search can place
// the pair by. kNoSpread when the layer cannot be had.
double SpreadAlongPair(CStitchElement* n, const tagRECT& overlap, int layer, bool horizontal)
{
    void* handle = n->m_Pyramid.LockHDib(layer);
    if (!handle)
        return kNoSpread;
    double spread = kNoSpread;
    CImage image;
    if (image.Attach(handle) == 0 && image.Lock() == 0) {
        if (image.Header() && image.Header()->biBitCount == 24) {
            const int zoom = CStitchPyramid::ZoomRatio(layer);
            const int w = image.Width(), h = image.Height();
            const int left = std::clamp(int(overlap.left / zoom), 0, w - 1);
            const int right = std::clamp(int(overlap.right / zoom), 0, w - 1);
            const int top = std::clamp(int(overlap.top / zoom), 0, h - 1);
            const int bottom = std::clamp(int(overlap.bottom / zoom), 0, h - 1);
            const int length = horizontal ? right - left + 1 : bottom - top + 1;
            std::vector<double> profile(size_t(std::max(length, 0)), 0.0);
            for (int y = top; y <= bottom; ++y) {
                const unsigned char* p = image.Bits() + std::int64_t(y) * image.Stride() + 3 * left;
                for (int x = left; x <= right; ++x, p += 3)
                    profile[size_t(horizontal ? x - left : y - top)] += (p[0] + 2.0 * p[1] + p[2]) * 0.25;
            }
            const int across = horizontal ? bottom - top + 1 : right - left + 1;
            if (length >= 2 && across >= 1) {
                double sum = 0.0, squares = 0.0;
                for (double& v : profile) {
                    v /= across;
                    sum += v;
                    squares += v * v;
                }
                const double mean = sum / length;
                spread = std::sqrt(std::max(0.0, squares / length - mean * mean));
            }
        }
        image.Unlock();
    }
    image.Detach();
    n->m_Pyramid.UnlockHDib(layer);
    return spread;
}

} // namespace

int CStitchAlign::RequireMatchedPairs()
{
    CStitchOptions* job = m_pOptions;
    job->m_UnmatchedNames.clear();
    const CStitchMatrix& grid = job->m_Matrix;
    const int cells = grid.m_lCols * grid.m_lRows;
    std::vector<bool> named(size_t(std::max(cells, 0)), false);
    for (const NeighbourPair& p : NeighbourPairs(grid)) {
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        if (!e || !n || p.WithItself())
            continue;
        const PointTwinList& twins = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        const bool measured = p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        // A tile pair left without twins has no model of its own to doubt.
        if (measured || twins.m_lCount == 0)
            continue;
        if (job->m_lDeepestLayer >= 0) {
            const double spread = SpreadAlongPair(n, e->m_OverlapRects[p.horizontal ? 1 : 3],
                                                  job->m_lDeepestLayer, p.horizontal);
            if (spread >= kMinimumSpread)
                continue;
        }
        named[size_t(p.row * grid.m_lCols + p.col)] = true;
        named[size_t(p.nextRow * grid.m_lCols + p.nextCol)] = true;
    }
    for (int i = 0; i < cells; ++i)
        if (named[size_t(i)])
            if (const CStitchElement* e = grid.GetElement(i % grid.m_lCols, i / grid.m_lCols))
                job->m_UnmatchedNames.append(e->m_Pyramid.m_strName);
    return job->m_UnmatchedNames.isEmpty() ? int(StitchOk) : int(StitchPairUnmatched);
}
