#include "stitch/align/CStitchAlign.h"

#include "stitch/align/CMatchRansac.h"
#include "stitch/align/SiftCache.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"
#include "stitch/motion/CMotionEstimation.h"
#include "stitch/sift/SIFTMatching.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The share of a pair's twins (element point, neighbour point, ...) whose
// points in the element lie within the box around those of `around`.
double ShareWithin(const std::vector<tagPOINT>& twins, const std::vector<tagPOINT>& around)
{
    if (twins.size() < 2 || around.size() < 2)
        return 0.0;
    int left = around[0].x, right = left, top = around[0].y, bottom = top;
    for (size_t t = 0; t + 1 < around.size(); t += 2) {
        left = std::min(left, around[t].x), right = std::max(right, around[t].x);
        top = std::min(top, around[t].y), bottom = std::max(bottom, around[t].y);
    }
    int within = 0;
    for (size_t t = 0; t + 1 < twins.size(); t += 2)
        within += twins[t].x >= left && twins[t].x <= right && twins[t].y >= top && twins[t].y <= bottom ? 1 : 0;
    return within / double(twins.size() / 2);
}

// What a pair's fit leaves in its element, to be put back.
struct PairState
{
    PointTwinList twins;
    CStitchTransform transform;
    double error = 0.0;
    bool measured = false;
    bool defaulted = false;
};

// The angle in radians of the turn between two rotation models.
double TurnBetween(const CStitchTransform& a, const CStitchTransform& b)
{
    double trace = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += a.At(k, i) * b.At(k, i);
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
}

// The median distance, in pixels of the working layer, of a pair's twins
// (element point, neighbour point) from where a rotation model carries the
// neighbour's points into the element; infinite without twins.
double TwinsMedian(const PointTwinList& twins, const CStitchTransform& model, const CStitchElement* e,
                   const CStitchElement* n, double focal, int working)
{
    const double zoom = std::ldexp(1.0, std::max(working, 0));
    const double f = -focal / zoom;
    const double cxA = (e->m_Pyramid.m_lWidth - 1) / 2.0 / zoom, cyA = (e->m_Pyramid.m_lHeight - 1) / 2.0 / zoom;
    const double cxB = (n->m_Pyramid.m_lWidth - 1) / 2.0 / zoom, cyB = (n->m_Pyramid.m_lHeight - 1) / 2.0 / zoom;
    const double* m = model.m_Matrix;
    std::vector<double> d;
    for (int k = 0; k < twins.m_lCount; ++k) {
        const double rx = twins.m_Twins[k][1].x - cxB, ry = twins.m_Twins[k][1].y - cyB;
        const double wx = m[0] * rx + m[1] * ry + m[2] * f;
        const double wy = m[3] * rx + m[4] * ry + m[5] * f;
        const double wz = m[6] * rx + m[7] * ry + m[8] * f;
        d.push_back(wz < 0.0 ? std::hypot(wx / wz * f + cxA - twins.m_Twins[k][0].x,
                                          wy / wz * f + cyA - twins.m_Twins[k][0].y)
                             : HUGE_VAL);
    }
    if (d.empty())
        return HUGE_VAL;
    std::nth_element(d.begin(), d.begin() + long(d.size() / 2), d.end());
    return d[d.size() / 2];
}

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

void CStitchAlign::SiftTwins(const CStitchElement* e, const CStitchElement* n, int siftLayer, int working,
                             const SiftCache& cache, bool withRival, SiftFinding* found) const
{
    *found = SiftFinding();
    CStitchOptions* job = m_pOptions;
    SIFTObject* a = cache.Of(e);
    SIFTObject* b = cache.Of(n);
    if (!a || !b)
        return;
    // The nearest neighbours alone: the rotation model's consensus below
    // sorts them, where the matcher's own translation vote and affine fit
    // would drop the true twins that a turn of the camera spreads apart.
    const std::vector<KeypointMatch> matches = SiftNearestNeighbours(a, b, kSiftRatioPercent);
    std::vector<tagSIFTPOINT> points;
    points.reserve(matches.size() * 2);
    for (const KeypointMatch& m : matches) {
        points.push_back(tagSIFTPOINT{int(m.first->x + 0.5f), int(m.first->y + 0.5f)});
        points.push_back(tagSIFTPOINT{int(m.second->x + 0.5f), int(m.second->y + 0.5f)});
    }
    const int count = int(matches.size());
    found->matched = count;
    if (count < kSiftMinimumTwins)
        return;
    // On the working layer's pixels.
    const int scale = 1 << std::max(siftLayer - working, 0);
    const double full = std::ldexp(1.0, std::max(siftLayer, 0));
    std::vector<tagPOINT> pairs;
    std::vector<double> fine;
    const int limit = std::min(count, kSiftMostMatches);
    pairs.reserve(size_t(limit) * 2);
    fine.reserve(size_t(limit) * 4);
    for (int k = 0; k < limit; ++k) {
        // Spread over all matches when there are more than the limit.
        const int i = int(std::int64_t(k) * count / limit);
        pairs.push_back(tagPOINT{points[size_t(2 * i)].x * scale, points[size_t(2 * i)].y * scale});
        pairs.push_back(tagPOINT{points[size_t(2 * i + 1)].x * scale, points[size_t(2 * i + 1)].y * scale});
        const KeypointMatch& m = matches[size_t(i)];
        fine.insert(fine.end(), {m.first->x * full, m.first->y * full, m.second->x * full, m.second->y * full});
    }
    std::vector<tagPOINT*> data(static_cast<size_t>(limit), nullptr);
    for (int i = 0; i < limit; ++i)
        data[size_t(i)] = &pairs[size_t(2 * i)];
    const double zoom = std::ldexp(1.0, working);
    // The consensus among `among` (places in the list), as places in it.
    auto consensus = [&](double focal, std::vector<tagPOINT*>& among, std::vector<int>* inliers) {
        CMatchRansac model(int(among.size()), among.data());
        model.m_dCenterX = (e->m_Pyramid.m_lWidth - 1) * 0.5 / zoom;
        model.m_dCenterY = (e->m_Pyramid.m_lHeight - 1) * 0.5 / zoom;
        model.m_dNeighbourCenterX = (n->m_Pyramid.m_lWidth - 1) * 0.5 / zoom;
        model.m_dNeighbourCenterY = (n->m_Pyramid.m_lHeight - 1) * 0.5 / zoom;
        model.m_dFocal = focal / zoom;
        model.m_bRobustFinal = false; // the inliers are wanted, not the model
        inliers->clear();
        if (model.Run(500, kSiftThreshold, 0.99))
            for (int i = 0; i < int(among.size()); ++i)
                if (model.IsInlier(i))
                    inliers->push_back(i);
        return int(inliers->size());
    };
    std::vector<int> inliers;
    double focal = job->m_dFocalLength;
    consensus(focal, data, &inliers);
    // The focal length so far comes from a few block twins and can be far
    // off; a turn under a wrong one holds only part of the overlap, and the
    // set's fit then has too few twins, from too small a part, to find the
    // right one. Where under half the matches agree, focal lengths from
    // half to twice as long are tried too, for the twins alone.
    // The lengths are tried side by side (each consensus is seeded alike);
    // the one kept is the first, shortest to longest, that holds more
    // inliers than the best before it.
    if (2 * int(inliers.size()) < limit) {
        constexpr int kSteps[] = {-4, -3, -2, -1, 1, 2, 3, 4};
        constexpr int kTried = int(sizeof kSteps / sizeof kSteps[0]);
        std::vector<std::vector<int>> trials(static_cast<size_t>(kTried));
        auto length = [&](int k) { return job->m_dFocalLength * std::exp2(kSteps[k] / 4.0); };
        StitchThreads::For(kTried, [&](int k) { consensus(length(k), data, &trials[size_t(k)]); });
        for (int k = 0; k < kTried; ++k)
            if (trials[size_t(k)].size() > inliers.size()) {
                inliers.swap(trials[size_t(k)]);
                focal = length(k);
            }
    }
    if (int(inliers.size()) < kSiftMinimumTwins)
        return;
    // The pair's list holds a few dozen twins: spread over the inliers.
    auto keep = [&](const std::vector<int>& among, std::vector<tagPOINT>* twins, std::vector<double>* exact) {
        const int kept = std::min(int(among.size()), PointTwinList::kCapacity);
        for (int k = 0; k < kept; ++k) {
            const int i = among[size_t(std::int64_t(k) * int(among.size()) / kept)];
            twins->push_back(pairs[size_t(2 * i)]);
            twins->push_back(pairs[size_t(2 * i + 1)]);
            exact->insert(exact->end(), fine.begin() + 4 * i, fine.begin() + 4 * i + 4);
        }
    };
    keep(inliers, &found->twins, &found->exact);
    found->twinned = true;
    if (!withRival)
        return;
    // The rest, under the same length, with their own places in the list.
    std::vector<tagPOINT*> rest;
    std::vector<int> restAt;
    for (int i = 0, next = 0; i < limit; ++i) {
        if (next < int(inliers.size()) && inliers[size_t(next)] == i) {
            ++next;
            continue;
        }
        rest.push_back(data[size_t(i)]);
        restAt.push_back(i);
    }
    if (int(rest.size()) < kSiftMinimumTwins)
        return;
    std::vector<int> rival;
    if (consensus(focal, rest, &rival) < kSiftMinimumTwins)
        return;
    for (int& i : rival)
        i = restAt[size_t(i)];
    keep(rival, &found->rivalTwins, &found->rivalExact);
}

int CStitchAlign::SecondOpinion(int working)
{
    CStitchOptions* job = m_pOptions;
    CStitchMatrix& grid = job->m_Matrix;
    m_PairConfirmed.assign(size_t(std::max(grid.m_lCols * grid.m_lRows, 0)) * 2, -1);
    m_FeatureTwins.assign(m_PairConfirmed.size(), {});
    m_UnplacedFeatureTwins.assign(m_PairConfirmed.size(), {});
    m_PairBlockClose.assign(m_PairConfirmed.size(), -1.0);
    m_PairRivalled.assign(m_PairConfirmed.size(), false);
    m_PairFewMatched.assign(m_PairConfirmed.size(), false);
    m_bBlocksRepeated = false;
    if (job->m_Method == StitchMethodTelephoto || !(job->m_dFocalLength > 0.0))
        return StitchOk;
    const int layer = AgreementLayer();
    const int siftLayer = SiftLayer();
    struct Judged
    {
        NeighbourPair where;
        PairAgreement before;
        // Block matching placed the pair itself, and the place is refused:
        // the features' second consensus may then be wanted.
        bool blocksRefused;
    };
    std::vector<NeighbourPair> withTwins;
    for (const NeighbourPair& p : NeighbourPairs(grid)) {
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        if (!e || !n || p.WithItself())
            continue;
        const PointTwinList& twins = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        if (twins.m_lCount == 0)
            continue;
        withTwins.push_back(p);
    }
    std::vector<int> codes;
    std::vector<PairAgreement> before;
    MeasurePairs(withTwins, layer, &codes, &before);
    std::vector<Judged> judged;
    for (size_t i = 0; i < withTwins.size(); ++i) {
        if (codes[i] != StitchOk)
            return codes[i];
        const NeighbourPair& p = withTwins[i];
        const CStitchElement* e = grid.GetElement(p.col, p.row);
        const bool measured = p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        const bool defaulted = p.horizontal ? e->m_bRightDefault : e->m_bLowerDefault;
        const bool blocksRefused = measured && !defaulted && before[i].judged && Refused(before[i]);
        judged.push_back(Judged{p, before[i], blocksRefused});
    }
    if (judged.empty())
        return StitchOk;
    SiftCache& cache = job->Features(siftLayer);
    std::vector<CStitchElement*> needed;
    for (const Judged& j : judged) {
        needed.push_back(grid.GetElement(j.where.col, j.where.row));
        needed.push_back(grid.GetElement(j.where.nextCol, j.where.nextRow));
    }
    if (!cache.Prefetch(needed))
        return StitchBadArgument;
    // Matching and the consensus read nothing the judging below changes.
    std::vector<SiftFinding> findings(judged.size());
    StitchThreads::For(int(judged.size()), [&](int i) {
        const Judged& j = judged[size_t(i)];
        SiftTwins(grid.GetElement(j.where.col, j.where.row), grid.GetElement(j.where.nextCol, j.where.nextRow),
                  siftLayer, working, cache, j.blocksRefused, &findings[size_t(i)]);
    });
    // Each pair the features twinned is fitted to their twins and measured
    // there side by side (a pair's fit and measure read and write only its
    // own fields); the verdicts are then taken pair by pair in order.
    std::vector<PairState> saved(judged.size());
    std::vector<NeighbourPair> refitted;
    std::vector<size_t> refittedAt;
    for (size_t i = 0; i < judged.size(); ++i) {
        const NeighbourPair& p = judged[i].where;
        saved[i] = Save(grid.GetElement(p.col, p.row), p.horizontal);
        if (findings[i].twinned) {
            refitted.push_back(p);
            refittedAt.push_back(i);
        }
    }
    std::vector<int> afterCodes;
    std::vector<PairAgreement> afterAgreements;
    MeasurePairs(refitted, layer, &afterCodes, &afterAgreements, [&](size_t k) {
        const NeighbourPair& p = refitted[k];
        const SiftFinding& found = findings[refittedAt[k]];
        CStitchElement* e = grid.GetElement(p.col, p.row);
        PointTwinList& list = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        list.m_lCount = int(found.twins.size() / 2);
        list.m_lMatched = 0;
        for (int t = 0; t < list.m_lCount; ++t) {
            list.m_Twins[t][0] = found.twins[size_t(2 * t)];
            list.m_Twins[t][1] = found.twins[size_t(2 * t + 1)];
        }
        (p.horizontal ? e->m_bRightDefault : e->m_bLowerDefault) = false;
        CMotionEstimation(job).CalcRotation(p.col, p.row, p.nextCol, p.nextRow, working, p.horizontal);
    });
    size_t k = 0;
    for (size_t i = 0; i < judged.size(); ++i) {
        const Judged& j = judged[i];
        SiftFinding& found = findings[i];
        const NeighbourPair& p = j.where;
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        const PairState& was = saved[i];
        const size_t slot = PairSlot(p.col, p.row, p.horizontal);
        signed char& confirmed = m_PairConfirmed[slot];
        // Fewer matches than a consensus needs (small or plain photos): the
        // features can neither confirm the pair nor doubt it.
        confirmed = found.matched >= kSiftMinimumTwins ? 0 : -1;
        m_PairFewMatched[slot] = found.matched < kSiftMinimumTwins && was.measured && !was.defaulted;
        if (j.before.judged)
            m_PairBlockClose[slot] = j.before.close;
        if (!found.twinned)
            continue;
        if (const int code = afterCodes[k]) {
            // The pairs after it go back as they were before the features.
            for (size_t m = k + 1; m < refitted.size(); ++m)
                Restore(grid.GetElement(refitted[m].col, refitted[m].row), refitted[m].horizontal,
                        saved[refittedAt[m]]);
            return code;
        }
        const PairAgreement& after = afterAgreements[k++];
        // Features matched over the whole overlap find the right place
        // where block matching's coarse offset was a repeat of a pattern
        // off, and place a pair more closely than blocks on the same layer.
        // Found on a coarser layer than the working one (large photos),
        // their twins are coarser than block matching's: there they replace
        // a pair block matching placed only where their overlap agrees
        // clearly more closely. Elsewhere they stand unless their overlap
        // agrees less closely than a place the blocks found; a place given
        // by default is no finding, however well stripes or blinds agree
        // with it. Where theirs agrees too little to stand there, their
        // twins still go to the set's fit (m_UnplacedFeatureTwins).
        const bool placed = was.measured && !was.defaulted && j.before.judged && !Refused(j.before);
        const bool coarser = placed && siftLayer > working && after.close <= j.before.close + kSiftCloseSlack;
        // Where block matching's place was refused, a place the pair check
        // passes and that agrees clearly more closely is the better one,
        // however low a moved subject keeps its agreement, so long as three
        // quarters of the overlap's detail correlate at all: at a wrong
        // place that the features' few inliers hold, a quarter or more
        // correlates not at all.
        const bool rescues = j.before.judged && Refused(j.before) && after.close >= j.before.close + kSiftCloseSlack
            && after.weakest > 0.0;
        const bool agrees = after.judged && !Refused(after) && (after.close >= kSiftMinimumClose || rescues);
        const bool stands = !coarser && agrees && (!placed || after.close >= j.before.close - kSiftCloseSlack);
        // A consensus whose own place the pair check refuses is one the
        // features were fooled into (grass, foliage): it says nothing of
        // the place kept. One that passes confirms the pair where it is the
        // place kept, or where the place kept puts its twins within
        // kSiftPlaceSlack pixels of the features' layer (median): two
        // places that both agree farther apart are a repeat apart.
        const double near = kSiftPlaceSlack * std::ldexp(1.0, std::max(siftLayer - working, 0));
        const PointTwinList& features = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        const double apart = TwinsMedian(features, was.transform, e, n, job->m_dFocalLength, working);
        const bool nearKept = apart <= near;
        // Block matching's own place and the features' both pass the pair
        // check, a repeat apart, and the features' agrees too little to
        // stand: the pair has two places.
        if (placed && !agrees && after.judged && !Refused(after) && apart > kSiftRivalApart * near / kSiftPlaceSlack)
            m_PairRivalled[slot] = true;
        if (!agrees)
            confirmed = -1;
        else if (stands || nearKept)
            confirmed = 1;
        if (stands && !nearKept && was.measured && !was.defaulted)
            m_bBlocksRepeated = true;
        if (!stands && after.judged && !Refused(after) && (was.defaulted || !was.measured))
            m_UnplacedFeatureTwins[slot] = found.exact;
        // Both block matching's place and the features' refused, where the
        // features' second consensus lies around their first and not among
        // it, the first sits on a subject that moved and hides the scene
        // behind it, the second: its twins go to the set's fit in their
        // stead. It is not judged here: the length so far came from the
        // subject's twins (an egg moved over a hazy hillside: six times the
        // true length), and under it no place agrees over the whole
        // overlap. The checks after the fit judge the pair under the set's
        // own length. Two consensuses among each other are two repeats of
        // a pattern (wood grain; given to the fit, tiles came out 4 pixels
        // off).
        if (j.blocksRefused && after.judged && Refused(after) && !found.rivalExact.empty()
            && ShareWithin(found.rivalTwins, found.twins) <= kSubjectHidden)
            m_FeatureTwins[slot] = std::move(found.rivalExact);
        if (!stands) {
            Restore(e, p.horizontal, was);
            continue;
        }
        (p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured) = true;
        m_FeatureTwins[slot] = std::move(found.exact);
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
            if (TurnBetween(a, b) * job->m_dFocalLength > kLoopMismatch)
                return StitchPairMismatch;
        }
    return StitchOk;
}

int CStitchAlign::RequireConfirmedPairs()
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    std::vector<bool> named(size_t(std::max(grid.m_lCols * grid.m_lRows, 0)), false);
    std::vector<bool> alone(named.size(), false);
    int pairs = 0, unconfirmed = 0;
    auto mark = [&grid](std::vector<bool>& cells, const NeighbourPair& p) {
        cells[size_t(p.row * grid.m_lCols + p.col)] = true;
        cells[size_t(p.nextRow * grid.m_lCols + p.nextCol)] = true;
    };
    for (const NeighbourPair& p : NeighbourPairs(grid)) {
        const CStitchElement* e = grid.GetElement(p.col, p.row);
        const size_t slot = PairSlot(p.col, p.row, p.horizontal);
        if (!e || p.WithItself() || slot >= m_PairConfirmed.size())
            continue;
        // A share measured for the pair (not -1) that falls short.
        auto under = [slot](const std::vector<double>& shares, double least) {
            return slot < shares.size() && shares[slot] >= 0.0 && shares[slot] < least;
        };
        if (grid.m_Style != StitchStyleTile && slot < m_PairRivalled.size() && m_PairRivalled[slot])
            mark(alone, p);
        if (grid.m_Style != StitchStyleTile && slot < m_PairFewMatched.size() && m_PairFewMatched[slot]
            && under(m_PairClose, kSiftMinimumClose))
            mark(alone, p);
        if (m_PairConfirmed[slot] < 0)
            continue;
        ++pairs;
        if (m_PairConfirmed[slot] == 1)
            continue;
        ++unconfirmed;
        mark(named, p);
        const PointTwinList& twins = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        const bool loose = m_bBlocksRepeated
            ? under(m_PairClose, kSiftRepeatClose) || under(m_PairBlockClose, kSiftRepeatClose)
            : under(m_PairClose, kSiftAloneClose);
        // Few twins the set's fit has not checked against the pair's whole
        // overlap leave nothing to place it by.
        const bool unchecked = twins.m_lCount < kSiftMinimumTwins && !m_bSetFitted;
        if (grid.m_Style != StitchStyleTile && (unchecked || loose))
            mark(alone, p);
    }
    if (std::find(alone.begin(), alone.end(), true) != alone.end()) {
        NameUnmatched(alone);
        return StitchPairUnmatched;
    }
    if (pairs == 0 || 2 * unconfirmed < pairs)
        return StitchOk;
    NameUnmatched(named);
    return StitchPairUnmatched;
}
