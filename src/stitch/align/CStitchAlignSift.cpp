#include "stitch/align/CStitchAlign.h"

#include "stitch/align/CMatchRansac.h"
#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"
#include "stitch/motion/CMotionEstimation.h"
#include "stitch/sift/APMK.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// SIFT keypoints of one element on one layer, found on first use.
class SiftCache
{
public:
    SiftCache(int layer, int count)
        : m_lLayer(layer)
        , m_Objects(size_t(std::max(count, 0)), nullptr)
        , m_Tried(size_t(std::max(count, 0)), false)
    {
    }
    ~SiftCache()
    {
        for (SIFTObject*& object : m_Objects)
            if (object)
                APMK_ReleaseObject(&object);
    }
    SiftCache(const SiftCache&) = delete;
    SiftCache& operator=(const SiftCache&) = delete;

    // Null when the layer cannot be read or shows nothing to detect.
    SIFTObject* Of(CStitchOptions* job, CStitchElement* e)
    {
        const CStitchMatrix& grid = job->m_Matrix;
        const size_t index = size_t(e - grid.m_pElements);
        if (index >= m_Objects.size())
            return nullptr;
        if (m_Tried[index])
            return m_Objects[index];
        m_Tried[index] = true;
        void* handle = e->m_Pyramid.LockHDib(m_lLayer);
        if (!handle)
            return nullptr;
        CImage image;
        if (image.Attach(handle) == 0 && image.Lock() == 0) {
            const auto* header = image.Header();
            if (header && header->biBitCount == 24 && header->biWidth > 0 && header->biHeight != 0) {
                const _tagPixelArray pixels{0, header->biWidth, std::abs(header->biHeight), image.Stride(),
                                            image.Bits()};
                SIFTObject* object = APMK_CreateObject(&pixels);
                auto quiet = [](int, bool*, void*) {};
                if (object && APMK_SIFTDetecting(object, 0, 100, nullptr, quiet) == 0)
                    m_Objects[index] = object;
                else if (object)
                    APMK_ReleaseObject(&object);
            }
            image.Unlock();
        }
        image.Detach();
        e->m_Pyramid.UnlockHDib(m_lLayer);
        return m_Objects[index];
    }

private:
    int m_lLayer;
    std::vector<SIFTObject*> m_Objects;
    std::vector<bool> m_Tried;
};

// What a pair's fit leaves in its element, to be put back.
struct PairState
{
    PointTwinList twins;
    CStitchTransform transform;
    double error = 0.0;
    bool measured = false;
    bool defaulted = false;
};

PairState Save(const CStitchElement* e, bool horizontal)
{
    PairState s;
    s.twins = horizontal ? e->m_RightTwins : e->m_LowerTwins;
    s.transform = horizontal ? e->m_RightTransform : e->m_LowerTransform;
    s.error = horizontal ? e->m_dRightError : e->m_dLowerError;
    s.measured = horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
    s.defaulted = horizontal ? e->m_bRightDefault : e->m_bLowerDefault;
    return s;
}

void Restore(CStitchElement* e, bool horizontal, const PairState& s)
{
    (horizontal ? e->m_RightTwins : e->m_LowerTwins) = s.twins;
    (horizontal ? e->m_RightTransform : e->m_LowerTransform) = s.transform;
    (horizontal ? e->m_dRightError : e->m_dLowerError) = s.error;
    (horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured) = s.measured;
    (horizontal ? e->m_bRightDefault : e->m_bLowerDefault) = s.defaulted;
}

} // namespace

bool CStitchAlign::SiftTwins(CStitchElement* e, CStitchElement* n, bool horizontal, int siftLayer, int working,
                             void* cache)
{
    CStitchOptions* job = m_pOptions;
    auto* sifts = static_cast<SiftCache*>(cache);
    SIFTObject* a = sifts->Of(job, e);
    SIFTObject* b = sifts->Of(job, n);
    if (!a || !b)
        return false;
    std::vector<tagSIFTPOINT> points;
    const int found = APMK_SIFTMatching(a, b, &points);
    if (found < kSiftMinimumTwins)
        return false;
    // On the working layer's pixels.
    const int scale = 1 << std::max(siftLayer - working, 0);
    std::vector<tagPOINT> pairs;
    const int limit = std::min(found, kSiftMostMatches);
    pairs.reserve(size_t(limit) * 2);
    for (int k = 0; k < limit; ++k) {
        // Spread over all matches when there are more than the limit.
        const int i = int(std::int64_t(k) * found / limit);
        pairs.push_back(tagPOINT{points[size_t(2 * i)].x * scale, points[size_t(2 * i)].y * scale});
        pairs.push_back(tagPOINT{points[size_t(2 * i + 1)].x * scale, points[size_t(2 * i + 1)].y * scale});
    }
    std::vector<tagPOINT*> data(static_cast<size_t>(limit), nullptr);
    for (int i = 0; i < limit; ++i)
        data[size_t(i)] = &pairs[size_t(2 * i)];
    CMatchRansac model(limit, data.data());
    const double zoom = std::ldexp(1.0, working);
    model.m_dCenterX = (e->m_Pyramid.m_lWidth - 1) * 0.5 / zoom;
    model.m_dCenterY = (e->m_Pyramid.m_lHeight - 1) * 0.5 / zoom;
    model.m_dNeighbourCenterX = (n->m_Pyramid.m_lWidth - 1) * 0.5 / zoom;
    model.m_dNeighbourCenterY = (n->m_Pyramid.m_lHeight - 1) * 0.5 / zoom;
    model.m_dFocal = job->m_dFocalLength / zoom;
    if (!model.Run(500, kSiftThreshold, 0.99))
        return false;
    std::vector<int> inliers;
    for (int i = 0; i < limit; ++i)
        if (model.IsInlier(i))
            inliers.push_back(i);
    if (int(inliers.size()) < kSiftMinimumTwins)
        return false;
    // The list holds a few dozen twins: spread over the inliers.
    PointTwinList& twins = horizontal ? e->m_RightTwins : e->m_LowerTwins;
    const int kept = std::min(int(inliers.size()), PointTwinList::kCapacity);
    for (int k = 0; k < kept; ++k) {
        const int i = inliers[size_t(std::int64_t(k) * int(inliers.size()) / kept)];
        twins.m_Twins[k][0] = pairs[size_t(2 * i)];
        twins.m_Twins[k][1] = pairs[size_t(2 * i + 1)];
    }
    twins.m_lCount = kept;
    twins.m_lMatched = 0;
    return true;
}

int CStitchAlign::SecondOpinion(int working)
{
    CStitchOptions* job = m_pOptions;
    if (job->m_Method == StitchMethodTelephoto || !(job->m_dFocalLength > 0.0))
        return StitchOk;
    CStitchMatrix& grid = job->m_Matrix;
    const int layer = AgreementLayer();
    const int siftLayer = SiftLayer();
    struct Judged
    {
        NeighbourPair where;
        PairAgreement before;
        bool doubtful = false;
    };
    std::vector<Judged> judged;
    bool anyDoubt = false;
    for (const NeighbourPair& p : NeighbourPairs(grid)) {
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        if (!e || !n || p.WithItself())
            continue;
        const PointTwinList& twins = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        if (twins.m_lCount == 0)
            continue;
        Judged j;
        j.where = p;
        if (const int code = MeasurePair(p.col, p.row, p.horizontal, layer, &j.before))
            return code;
        const bool measured = p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        // A pair its own twins place so that the overlap agrees closely is
        // doubted only when the set has given cause.
        j.doubtful = !(measured && j.before.judged && !Refused(j.before));
        anyDoubt = anyDoubt || j.doubtful;
        judged.push_back(j);
    }
    if (!anyDoubt)
        return StitchOk;
    SiftCache cache(siftLayer, grid.m_lCount);
    for (const Judged& j : judged) {
        const NeighbourPair& p = j.where;
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        const PairState saved = Save(e, p.horizontal);
        if (!SiftTwins(e, n, p.horizontal, siftLayer, working, &cache)) {
            Restore(e, p.horizontal, saved);
            continue;
        }
        (p.horizontal ? e->m_bRightDefault : e->m_bLowerDefault) = false;
        CMotionEstimation(job).CalcRotation(p.col, p.row, p.nextCol, p.nextRow, working, p.horizontal);
        // How far apart the two models put the neighbour, in pixels of the
        // full photos.
        const CStitchTransform& now = p.horizontal ? e->m_RightTransform : e->m_LowerTransform;
        double trace = 0.0;
        for (int i = 0; i < 9; ++i)
            trace += now.m_Matrix[i] * saved.transform.m_Matrix[i];
        const double apart = std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) * job->m_dFocalLength;
        PairAgreement after;
        if (const int code = MeasurePair(p.col, p.row, p.horizontal, layer, &after))
            return code;
        const bool agrees = after.judged && !Refused(after) && after.close >= kSiftMinimumClose;
        if (!j.doubtful) {
            Restore(e, p.horizontal, saved);
            // Block matching and the features agree, or the features'
            // place shows nothing as clearly: the pair stands. Two places
            // that both look right (water, siding, a repeated pattern) are
            // a guess either way.
            if (apart > kLoopMismatch && agrees && after.close >= j.before.close - 0.1)
                return StitchPairMismatch;
            continue;
        }
        // The features' model stands where its overlap agrees at least as
        // closely as the block matcher's, and is not refused.
        const bool better = agrees && (!j.before.judged || Refused(j.before) || after.close >= j.before.close);
        if (!better) {
            Restore(e, p.horizontal, saved);
            continue;
        }
        (p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured) = true;
    }
    return StitchOk;
}

int CStitchAlign::VerifyTileLoops() const
{
    const CStitchOptions* job = m_pOptions;
    const CStitchMatrix& grid = job->m_Matrix;
    if (grid.m_Style != StitchStyleTile || job->m_Method == StitchMethodTelephoto || !(job->m_dFocalLength > 0.0))
        return StitchOk;
    for (int r = 1; r < grid.m_lRows; ++r)
        for (int c = 1; c < grid.m_lCols; ++c) {
            const CStitchElement* e = grid.GetElement(c - 1, r - 1);
            const CStitchElement* right = grid.GetElement(c, r - 1);
            const CStitchElement* down = grid.GetElement(c - 1, r);
            if (!e || !right || !down || !grid.GetElement(c, r))
                continue;
            if (!e->m_RightTwins.m_lCount || !e->m_LowerTwins.m_lCount || !right->m_LowerTwins.m_lCount
                || !down->m_RightTwins.m_lCount)
                continue;
            // The far corner's rays reached along the top and right, and
            // along the left and bottom: the two turns must meet.
            const CStitchTransform a = e->m_RightTransform.Multiple(&right->m_LowerTransform);
            const CStitchTransform b = e->m_LowerTransform.Multiple(&down->m_RightTransform);
            double trace = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    trace += a.At(k, i) * b.At(k, i);
            const double angle = std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
            if (angle * job->m_dFocalLength > kLoopMismatch)
                return StitchPairMismatch;
        }
    return StitchOk;
}
