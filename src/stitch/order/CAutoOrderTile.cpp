// Tile grids: for every trial grid that the count fits, a depth-first
// branch-and-bound search fills the cells row by row; the tiling with the
// smallest sum of horizontal and vertical links wins, and with it its grid.

#include "stitch/order/CAutoOrder.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

const ORDER_PARAM* FindTileRecord(const COrderList* list, tagPOINT position)
{
    if (!list)
        return nullptr;
    for (const ORDER_PARAM& rec : list->records)
        if (rec.position.x == position.x && rec.position.y == position.y)
            return &rec;
    return nullptr;
}
} // namespace

// A cell at the start of a row is reached from the cell above, so its score goes into the second
// (vertical) pair. Any other cell is reached from its left and fills the first (horizontal) pair.
// The pair not filled keeps kTileLimit.
MATCH_DATA CAutoOrder::HeadTrackingForTile(const ORDER_PARAM& candidate, int depth) const
{
    MATCH_DATA cell = {candidate.position, {0, 0}, {0, 0}, depth, kTileLimit, kTileLimit};
    if (depth % m_lTrialCols == 0) {
        cell.secondOffset = candidate.offset;
        cell.secondScore = candidate.score;
    } else {
        cell.firstOffset = candidate.offset;
        cell.firstScore = candidate.score;
    }
    return cell;
}

// The cost of the links that placing this cell closes. With 3 columns, cell 4 pays its link from
// cell 3 plus the one from cell 1, looked up in that photo's Lowers list; cells 1 and 2 pay only
// the horizontal link, cell 3 only the vertical one. A missing record costs kTileLimit.
double CAutoOrder::GetTileAddDiff(const MATCH_DATA& cell, const MATCH_DATA* chain) const
{
    const int m = m_lTrialCols;
    if (cell.index % m == 0)
        return cell.secondScore;
    if (cell.index < m)
        return cell.firstScore;
    CStitchElement* above = Element(chain[cell.index - m].position);
    const ORDER_PARAM* rec = above ? FindTileRecord(Lowers(above), cell.position) : nullptr;
    return cell.firstScore + (rec ? rec->score : kTileLimit);
}

// Links are kept in the cell they start from, so placing cell i writes into its left and upper
// neighbours. Placing a popped alternative thus overwrites the links of the cell it replaces, and
// depth falls back to just after it.
void CAutoOrder::BackTrackingForTile(const MATCH_DATA& cell, MATCH_DATA* chain, int& depth) const
{
    const int m = m_lTrialCols;
    const int i = cell.index;
    if (i % m != 0) {
        chain[i - 1].firstOffset = cell.firstOffset;
        chain[i - 1].firstScore = cell.firstScore;
        if (i >= m) {
            MATCH_DATA& up = chain[i - m];
            CStitchElement* above = Element(up.position);
            if (const ORDER_PARAM* rec = above ? FindTileRecord(Lowers(above), cell.position) : nullptr) {
                up.secondOffset = rec->offset;
                up.secondScore = rec->score;
            } else {
                up.secondScore = kTileLimit;
            }
        }
    } else if (i >= m) {
        chain[i - m].secondOffset = cell.secondOffset;
        chain[i - m].secondScore = cell.secondScore;
    }
    chain[i] = {cell.position, {0, 0}, {0, 0}, i, kTileLimit, kTileLimit};
    depth = i + 1;
}

// The caller must have set chain[0], so the search starts at depth 1. best carries over from
// earlier starts and grids, so a tiling found there already prunes here.
void CAutoOrder::MatchTileImages(MATCH_DATA* chain, double& best)
{
    const int n = m_lCount;
    const int m = m_lTrialCols;
    std::vector<MATCH_DATA> stack;
    int d = 1;
    auto pop = [&]() {
        while (!stack.empty()) {
            const MATCH_DATA a = stack.back();
            stack.pop_back();
            // best may have dropped since this alternative was pushed, so the bound is tested
            // again. Deeper entries are popped first, hence the first a.index cells are still
            // those it was pushed for.
            if (best >= CalcOrderSum(chain, a.index, false) + GetTileAddDiff(a, chain)) {
                BackTrackingForTile(a, chain, d);
                ++m_lPlacements;
                return true;
            }
        }
        return false;
    };
    while (m_lPlacements < m_lPlacementBudget) {
        if (d >= n) {
            const double sum = CalcOrderSum(chain, n, false);
            if (m_Best.size() != size_t(n))
                m_Best.assign(size_t(n), MATCH_DATA{});
            // On an equal sum the tiling found earlier stays, and its grid with it.
            if (best > sum) {
                std::copy(chain, chain + n, m_Best.begin());
                best = sum;
                m_lBestCols = m;
                m_lBestRows = n / m;
            }
            if (!pop())
                return;
            continue;
        }
        const bool rowStart = d % m == 0;
        // With 3 columns, depth 3 extends downwards from cell 0, while depth 4 extends to the
        // right from cell 3.
        CStitchElement* from = Element(chain[rowStart ? d - m : d - 1].position);
        const COrderList* list = from ? (rowStart ? Lowers(from) : Rights(from)) : nullptr;
        const int good = list ? std::min(from->m_lOrderValues[rowStart ? 1 : 0], int(list->records.size())) : 0;
        std::vector<MATCH_DATA> candidates;
        for (int k = 0; k < good; ++k)
            if (!IsInList(list->records[size_t(k)].position, chain, d))
                candidates.push_back(HeadTrackingForTile(list->records[size_t(k)], d));
        const double partial = CalcOrderSum(chain, d, false);
        int taken = -1;
        for (int k = 0; k < int(candidates.size()) && taken < 0; ++k)
            if (best > partial + GetTileAddDiff(candidates[size_t(k)], chain))
                taken = k;
        if (taken < 0) {
            if (!pop())
                return;
            continue;
        }
        // Pushed last to first so that pop yields them in list order: with four candidates and
        // number 1 taken, 3 goes in before 2, and 2 is tried next. They go in untested because pop
        // checks the bound.
        for (int k = int(candidates.size()) - 1; k > taken; --k)
            stack.push_back(candidates[size_t(k)]);
        BackTrackingForTile(candidates[size_t(taken)], chain, d);
        ++m_lPlacements;
    }
}

int CAutoOrder::MatchTileImagesDirect()
{
    const int start = 80;
    const int end = 90;
    const int n = m_lCount;
    std::vector<int> trials;
    if (m_pJob->m_bAutoGrid) {
        for (int m = 2; m <= std::min(m_lMaxCols, n / 2); ++m)
            trials.push_back(m);
    } else {
        trials.push_back(m_lTrialCols > 0 ? m_lTrialCols : Cols());
    }
    double best = std::numeric_limits<double>::max();
    m_Best.clear();
    m_lBestCols = 0;
    m_lBestRows = 0;
    m_lPlacements = 0;
    std::vector<MATCH_DATA> chain;
    try {
        chain.assign(size_t(std::max(n, 1)), MATCH_DATA{});
    } catch (const std::bad_alloc&) {
        return StitchNullArgument;
    }
    if (Report(start))
        return StitchCancelled;
    const int cols = Cols();
    const int cells = cols * Rows();
    for (size_t t = 0; t < trials.size() && m_lPlacements < m_lPlacementBudget; ++t) {
        const int m = trials[t];
        // Only grids filled exactly are searched: 12 photos skip a trial of 5 columns.
        if (m < 1 || n % m != 0 || m > m_lMaxCols || n / m > m_lMaxRows)
            continue;
        m_lTrialCols = m;
        m_lTrialRows = n / m;
        for (int i = 0; i < cells && m_lPlacements < m_lPlacementBudget; ++i) {
            const tagPOINT p = {i % cols, i / cols};
            if (!Element(p))
                continue;
            chain[0] = {p, {0, 0}, {0, 0}, 0, kTileLimit, kTileLimit};
            if (n == 1) {
                m_Best = chain;
                best = 0.0;
                m_lBestCols = 1;
                m_lBestRows = 1;
                continue;
            }
            MatchTileImages(chain.data(), best);
        }
        // Progress runs from 80 to 90 over the trials; with four of them the steps are 82, 85, 87
        // and 90.
        if (Report(start + int(t + 1) * (end - start) / int(trials.size())))
            return StitchCancelled;
    }
    if (m_lBestCols > 0) {
        const int m = m_lBestCols;
        const int k = m_lBestRows;
        for (int i = 0; i < n; ++i) {
            // The stored positions still refer to the loaded grid, so each photo is looked up
            // before its position is overwritten and before the matrix takes its new size.
            if (CStitchElement* e = Element(m_Best[size_t(i)].position)) {
                e->m_lOrderValues[2] = i % m;
                e->m_lOrderValues[3] = i / m;
            }
            m_Best[size_t(i)].position = {i % m, i / m};
        }
        m_pJob->m_Matrix.m_lCols = m;
        m_pJob->m_Matrix.m_lRows = k;
        // Vertical plus horizontal links: 3 columns by 2 rows give 3 + 4 = 7. A single cell has
        // none, and the division is skipped.
        const int links = (k - 1) * m + (m - 1) * k;
        if (links > 0)
            m_dMeanScore = best / links;
        return 0;
    }
    // No tiling: the load order stays, laid row by row on the first grid
    // that fits the count.
    int m = 0;
    for (int c : trials)
        if (c > 0 && n % c == 0 && n / c <= m_lMaxRows) {
            m = c;
            break;
        }
    int k = m > 0 ? n / m : n / 2;
    if (m == 0)
        m = 2;
    for (int i = 0; i < cells; ++i)
        if (CStitchElement* e = m_pJob->m_Matrix.GetElement(i % cols, i / cols)) {
            e->m_lOrderValues[2] = i % m;
            e->m_lOrderValues[3] = i / m;
        }
    // Set only after the loop, which still addresses the elements by the loaded grid's columns.
    m_pJob->m_Matrix.m_lCols = m;
    m_pJob->m_Matrix.m_lRows = k;
    return kNoOrder;
}
