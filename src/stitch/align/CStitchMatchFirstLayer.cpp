/*
 * Matches the neighbour pairs on the first layer, starting from the coarse offset kept in each
 * pair's first twin. StartUpMatchFirstTime walks the pairs; SearchCandidatesFirstTime turns the
 * offset into overlap rectangles, finds corners in the neighbour's rectangle and searches for
 * their blocks in this image. The results replace the coarse offset in the same twin list, so the
 * offset has to be read before the first twin is written.
 */
#include "stitch/align/CStitchMatch.h"

#include "stitch/align/CRosenfeldCorner.h"
#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

void CStitchMatch::CalcOverlapRegions(int col1, int row1, int col2, int row2, int layer, bool horizontal)
{
    CStitchElement* e = m_pOptions->m_Matrix.GetElement(col1, row1);
    CStitchElement* n = m_pOptions->m_Matrix.GetElement(col2, row2);
    if (!e || !n)
        return;
    const PointTwinList& twins = horizontal ? e->m_RightTwins : e->m_LowerTwins;
    const int zoom = CStitchPyramid::ZoomRatio(layer);
    // The first twin's difference is the neighbour's origin in this image, scaled up to layer 0:
    // points (150, 10) and (0, 0) at a zoom of 4 give (600, 40).
    StoreOverlapRects(e, n, (twins.m_Twins[0][0].x - twins.m_Twins[0][1].x) * zoom,
                      (twins.m_Twins[0][0].y - twins.m_Twins[0][1].y) * zoom, horizontal);
}

// Slots 0 and 1 hold the right pair's overlap, 2 and 3 the lower pair's: first in e's pixels, then
// the same area in n's. For two 1000 x 800 images with n at (700, 0) they become {700, 0, 999,
// 799} and {0, 0, 299, 799}.
void CStitchMatch::StoreOverlapRects(CStitchElement* e, CStitchElement* n, int ox, int oy, bool horizontal)
{
    const tagRECT mine{0, 0, e->m_Pyramid.m_lWidth - 1, e->m_Pyramid.m_lHeight - 1};
    const tagRECT theirs{0, 0, n->m_Pyramid.m_lWidth - 1, n->m_Pyramid.m_lHeight - 1};
    tagRECT moved = theirs;
    OffsetRect(&moved, ox, oy);
    tagRECT* rects = &e->m_OverlapRects[horizontal ? 0 : 2];
    IntersectRect(&rects[0], &mine, &moved);
    moved = mine;
    OffsetRect(&moved, -ox, -oy);
    IntersectRect(&rects[1], &theirs, &moved);
}

int CStitchMatch::StartUpMatchFirstTime(int layer, int progressFrom, int progressTo)
{
    const CStitchMatrix& m = m_pOptions->m_Matrix;
    const NeighbourPairs pairs(m);
    const int span = progressTo - progressFrom;
    const int count = pairs.Count();
    for (int k = 0; k < count; ++k) {
        // Progress counts the pairs already done: k = 3 of 12 in a range of 20 to 60 reports 20 +
        // 3 * 40 / 12 = 30. A grid without pairs never enters the loop, so count is not zero here.
        if (CStitchOptions::ShowProgress(progressFrom + k * span / count))
            return StitchCancelled;
        const NeighbourPair p = pairs.At(k);
        // A hole in the grid is no error; its pair is passed over but keeps its share of the
        // progress.
        if (!m.GetElement(p.col, p.row) || !m.GetElement(p.nextCol, p.nextRow))
            continue;
        const int result = SearchCandidatesFirstTime(p.col, p.row, p.nextCol, p.nextRow, layer, p.horizontal);
        if (result != 0)
            return result;
    }
    return 0;
}

int CStitchMatch::SearchCandidatesFirstTime(int col1, int row1, int col2, int row2, int layer, bool horizontal)
{
    CStitchElement* e = m_pOptions->m_Matrix.GetElement(col1, row1);
    CStitchElement* n = m_pOptions->m_Matrix.GetElement(col2, row2);
    if (!e || !n)
        return StitchBadArgument;
    CImage a, b;
    // Shared by the exits below: the images let go of the bitmaps before the pyramids get them
    // back.
    auto release = [&]() {
        a.Detach();
        b.Detach();
        e->m_Pyramid.UnlockHDib(layer);
        n->m_Pyramid.UnlockHDib(layer);
    };
    // Both held before anything is read: a layer the host will not lock
    // would have its blocks copied from a null address.
    if (a.Attach(e->m_Pyramid.LockHDib(layer)) != 0 || b.Attach(n->m_Pyramid.LockHDib(layer)) != 0
        || CImage::LockBoth(a, b) != 0) {
        release();
        return StitchBadArgument;
    }
    // The block copy below takes 3 bytes a pixel, so another depth would be misread.
    if (a.Header()->biBitCount != 24 || b.Header()->biBitCount != 24) {
        a.Unlock();
        b.Unlock();
        release();
        return StitchBadArgument;
    }
    const int W = a.Width(), H = a.Height();
    const int wB = b.Width(), hB = b.Height();

    PointTwinList& twins = horizontal ? e->m_RightTwins : e->m_LowerTwins;
    bool& defaulted = horizontal ? e->m_bRightDefault : e->m_bLowerDefault;
    const double angle = horizontal ? e->m_dRightAngle : e->m_dLowerAngle;
    // A copy, since the twin list is refilled below. CalcOverlapRegions also has to run while the
    // first twin still holds the coarse offset.
    const tagPOINT shift = twins.m_Twins[0][0];
    defaulted = false;
    CalcOverlapRegions(col1, row1, col2, row2, layer, horizontal);

    const int zoom = CStitchPyramid::ZoomRatio(layer);
    const tagRECT& full = e->m_OverlapRects[horizontal ? 1 : 3];
    tagRECT region{full.left / zoom, full.top / zoom, full.right / zoom, full.bottom / zoom};
    const bool telephoto = m_pOptions->m_Method == StitchMethodTelephoto;
    const int extent = horizontal ? region.right - region.left : region.bottom - region.top;
    // An overlap from 0 to 50 at a zoom of 4 is 50 / 4 = 12 pixels, too thin to search. The
    // defaults then use the shift alone, without the angle.
    if (extent < 13) {
        SetShiftDefaultFeatures(&twins, region, horizontal, &shift);
        defaulted = true;
    } else {
        region = tagRECT{region.left + 2, region.top + 2, region.right - 2, region.bottom - 2};
        // The layer may be a pixel smaller than the overlap scaled down.
        const CCornerDetector::ImageRegion area{std::max(region.left, 0), std::min(region.right, wB - 1),
                                                std::max(region.top, 0), std::min(region.bottom, hB - 1)};
        tagPOINT corners[40];
        int found = 0;
        {
            CRosenfeldCorner detector(&b, area, CRosenfeldCorner::CRosenfeldParams{4, 1});
            found = detector.GetCornerList(40, corners);
        }
        bool matched = false;
        // With fewer than three corners, or all on one line, no search is made and matched stays
        // false, which leads to the defaults below.
        if (found >= 3 && !IsCoLine(found, corners)) {
            twins.m_lCount = 0;
            const double s = std::sin(angle), c = std::cos(angle);
            // How far the search reaches round the prediction: an uncut window is 2 * half + 8
            // wide, 22 pixels for telephoto and 10 otherwise.
            const int half = telephoto ? 7 : 1;
            for (int i = 0; i < found && twins.m_lCount < PointTwinList::kCapacity; ++i) {
                const tagPOINT p = corners[i];
                if (p.x - 4 < 0 || p.y - 4 < 0 || p.x + 3 >= wB || p.y + 3 >= hB)
                    continue;
                tagRGBTRIPLE block[8][8];
                for (int j = 0; j < 8; ++j)
                    std::memcpy(block[j], b.Bits() + std::int64_t(p.y - 4 + j) * b.Stride() + 3 * (p.x - 4), 24);
                tagPOINT q;
                if (telephoto) {
                    q = tagPOINT{p.x + shift.x, p.y + shift.y};
                } else {
                    // A turn by angle about this image's centre, then the shift. With W = 100, H =
                    // 80, angle 0 and shift (70, 2), corner (10, 40) goes to (80, 42), the plain
                    // sum of corner and shift.
                    q = tagPOINT{int(s * (p.y - H / 2) + c * (p.x - W / 2) + shift.x + W / 2),
                                 int(c * (p.y - H / 2) - s * (p.x - W / 2) + shift.y + H / 2)};
                }
                const tagRECT bounds{0, 0, W - 1, H - 1};
                const tagRECT wanted{q.x - 4 - half, q.y - 4 - half, q.x + half + 4, q.y + half + 4};
                tagRECT window;
                IntersectRect(&window, &wanted, &bounds);
                // q goes in as the prediction and comes back as the matched centre, ready to be
                // stored as the twin's point in this image.
                const double score = SearchMatch(&a, block, window, &q);
                // A window the image's edge cuts to under 8 pixels is not
                // searched (0.0): its prediction is no match.
                const bool searched = window.right - window.left >= 8 && window.bottom - window.top >= 8;
                // The lower limit drops kNoMatch. Telephoto pairs, searched over the wider window,
                // also need a block deviation above 8.0.
                if (searched && score >= 0.0 && (!telephoto || score > 8.0)) {
                    twins.m_Twins[twins.m_lCount][0] = q;
                    twins.m_Twins[twins.m_lCount][1] = p;
                    ++twins.m_lCount;
                }
            }
            // This can shorten the list, so the count is judged only afterwards.
            RemoveWrongTwins(&twins, W, H, horizontal);
            matched = twins.m_lCount > 2;
        }
        if (!matched) {
            // Uses the same shift, angle and centre as the corner predictions, and overwrites any
            // twins that were found.
            SetRotateShiftDefaultFeatures(&twins, region, horizontal, &shift, angle, W / 2, H / 2);
            defaulted = true;
        }
    }
    // The first layer starts the pair's record afresh.
    (horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured) = !defaulted;
    // The pixel locks go first, while the images are still attached.
    a.Unlock();
    b.Unlock();
    release();
    return 0;
}
