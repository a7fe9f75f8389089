// Orders of a row, a column and a ring: a depth-first branch-and-bound
// search over chains of good links, forwards from the head or backwards
// from the tail (or from every image when neither is known).

#include "stitch/order/CAutoOrder.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Linear scan for the record that names the image at position, over the whole list and not just
// its good part. A null list or no match gives nullptr and leaves *place as it was, so callers
// preset it. The pointer returned points into list->records and holds only while that vector is
// not changed.
const ORDER_PARAM* FindRecord(const COrderList* list, tagPOINT position, int* place)
{
    if (!list)
        return nullptr;
    for (size_t i = 0; i < list->records.size(); ++i)
        if (list->records[i].position.x == position.x && list->records[i].position.y == position.y) {
            if (place)
                *place = int(i);
            return &list->records[i];
        }
    return nullptr;
}
} // namespace

// Looks only at the first n cells: those beyond may still hold images from a deeper branch that
// the search has left, and must not block a candidate.
bool CAutoOrder::IsInList(tagPOINT position, const MATCH_DATA* chain, int n)
{
    for (int i = 0; i < n; ++i)
        if (chain[i].position.x == position.x && chain[i].position.y == position.y)
            return true;
    return false;
}

// Sums the links among the first n cells. Outside style 3 the direction decides which cell holds a
// link: forwards, cell i holds the link to cell i + 1; backwards, cell i holds its link to cell i
// - 1. With n = 4 that means cells 0 to 2 forwards and 1 to 3 backwards. The one cell left out
// carries no chain link, and may hold a stale or ring score. In style 3 the direction is ignored.
double CAutoOrder::CalcOrderSum(const MATCH_DATA* chain, int n, bool backwards) const
{
    double sum = 0.0;
    if (Style() != 3) {
        for (int i = backwards ? 1 : 0; i < (backwards ? n : n - 1); ++i)
            sum += chain[i].firstScore;
        // The closing link of a ring counts only once the chain is complete; a partial chain's
        // sum, used as a bound, must not include it.
        if (Style() == 2 && n == m_lCount && n > 0)
            sum += chain[backwards ? 0 : n - 1].firstScore;
        return sum;
    }
    // Cells fill the grid row by row: q full rows and r cells in a last, partial one. With m = 3
    // and n = 8, q = 2 and r = 2: right links come from cells 0, 1, 3, 4 and 6, lower links from
    // cells 0 to 2 and then 3 and 4, ten in all.
    const int m = std::max(m_lTrialCols, 1);
    const int q = n / m;
    const int r = n % m;
    for (int row = 0; row < q; ++row)
        for (int c = 0; c + 1 < m; ++c)
            sum += chain[row * m + c].firstScore;
    for (int c = 0; c + 1 < r; ++c)
        sum += chain[q * m + c].firstScore;
    for (int i = 0; i < (q - 1) * m; ++i)
        sum += chain[i].secondScore;
    // Without a full row there is nothing above the partial one, and q - 1 would index before the
    // chain.
    if (q >= 1)
        for (int c = 0; c < r; ++c)
            sum += chain[(q - 1) * m + c].secondScore;
    return sum;
}

// Turns the good right-hand links round: for each loaded image it lists the images that have it as
// a good right neighbour, with the offset and score of that link. MatchPrevImages walks these
// lists, so this must run before a backward search. An image with an empty list can only come
// first, and becomes m_Head; a second such image ends the step with kNoOrder.
int CAutoOrder::FindPrevData()
{
    const int cols = Cols();
    const int cells = cols * Rows();
    try {
        m_PrevLists.assign(size_t(cells), {});
        for (auto& list : m_PrevLists)
            list.reserve(size_t(std::max(m_lCount - 1, 0)));
    } catch (const std::bad_alloc&) {
        m_PrevLists.clear();
        return StitchNullArgument;
    }
    m_Head = {-1, -1};
    for (int i = 0; i < cells; ++i) {
        const tagPOINT pe = {i % cols, i / cols};
        if (!Element(pe))
            continue;
        std::vector<MATCH_DATA>& prev = m_PrevLists[size_t(i)];
        for (int j = 0; j < cells; ++j) {
            CStitchElement* o = m_pJob->m_Matrix.GetElement(j % cols, j / cols);
            if (j == i || !o || !Rights(o))
                continue;
            const COrderList* list = Rights(o);
            // The good count is held to the list's length, so the loop cannot run past the
            // records.
            const int good = std::min(o->m_lOrderValues[0], int(list->records.size()));
            for (int k = 0; k < good; ++k) {
                const ORDER_PARAM& rec = list->records[size_t(k)];
                if (rec.position.x == pe.x && rec.position.y == pe.y) {
                    prev.push_back({{j % cols, j / cols}, rec.offset, {0, 0}, k, rec.score, kLinkLimit});
                    break;
                }
            }
        }
        if (prev.empty()) {
            if (m_Head.x >= 0) {
                // Two images nobody links to: no chain can hold both.
                m_Head = {-1, -1};
                TargetsStayInPlace();
                return kNoOrder;
            }
            m_Head = pe;
        }
        // Cheapest link first, which lets the backward search try the most promising image first;
        // equal scores keep grid order.
        std::stable_sort(prev.begin(), prev.end(),
                         [](const MATCH_DATA& a, const MATCH_DATA& b) { return a.firstScore < b.firstScore; });
    }
    return 0;
}

// Takes a complete chain of m_lCount cells; a negative index in cell 0 says it was built
// backwards. Only a strictly lower sum replaces m_Best, so the first of several equal arrangements
// stays. m_Best gets its full size even when nothing is copied, which is why MatchImagesDirect
// tests best as well as the size.
void CAutoOrder::KeepIfBetter(const MATCH_DATA* chain, double& best)
{
    const double sum = CalcOrderSum(chain, m_lCount, chain[0].index < 0);
    if (m_Best.size() != size_t(m_lCount))
        m_Best.assign(size_t(m_lCount), MATCH_DATA{});
    if (best > sum) {
        std::copy(chain, chain + m_lCount, m_Best.begin());
        best = sum;
    }
}

// Extends the chain from the image already in chain[0]. d counts the cells placed; the stack holds
// the alternatives put off, each with the depth it belongs to in index. Going back needs no undo:
// taking an alternative overwrites its cell and sets d, and the cells before it are still those it
// was found with.
void CAutoOrder::MatchNextImages(MATCH_DATA* chain, double& best)
{
    const int n = m_lCount;
    std::vector<MATCH_DATA> stack;
    int d = 1;
    auto take = [&](const MATCH_DATA& a) {
        // The link belongs to the cell before, which may still hold the link to a sibling tried
        // earlier, so it is written anew on each placement.
        chain[a.index - 1].firstOffset = a.firstOffset;
        chain[a.index - 1].firstScore = a.firstScore;
        chain[a.index] = {a.position, {0, 0}, {0, 0}, a.index, kLinkLimit, kLinkLimit};
        d = a.index + 1;
        ++m_lPlacements;
    };
    auto pop = [&](bool orEqual) {
        while (!stack.empty()) {
            const MATCH_DATA a = stack.back();
            stack.pop_back();
            // Summing a.index cells leaves out the link stored in cell a.index - 1, which is still
            // that of the sibling tried before; the alternative's own score takes its place. The
            // test is repeated here because best may have dropped since the push.
            const double bound = CalcOrderSum(chain, a.index, false) + a.firstScore;
            if (best > bound || (orEqual && best >= bound)) {
                take(a);
                return true;
            }
        }
        return false;
    };
    while (m_lPlacements < m_lPlacementBudget) {
        if (d >= n) {
            // The closing link is looked up among all records, good or not. If there is none, the
            // kLinkLimit set when the cell was placed stands as its cost.
            if (Style() != 1) {
                int place = 0;
                const ORDER_PARAM* ring = FindRecord(Rights(Element(chain[n - 1].position)), chain[0].position, &place);
                if (ring) {
                    chain[n - 1].index = place;
                    chain[n - 1].firstOffset = ring->offset;
                    chain[n - 1].firstScore = ring->score;
                }
                if (const ORDER_PARAM* back = FindRecord(Rights(Element(chain[0].position)), chain[n - 1].position, nullptr))
                    chain[0].secondOffset = back->offset;
            }
            KeepIfBetter(chain, best);
            if (!pop(true))
                return;
            continue;
        }
        CStitchElement* e = Element(chain[d - 1].position);
        const COrderList* list = e ? Rights(e) : nullptr;
        const int good = list ? std::min(e->m_lOrderValues[0], int(list->records.size())) : 0;
        std::vector<const ORDER_PARAM*> candidates;
        for (int k = 0; k < good; ++k)
            if (!IsInList(list->records[size_t(k)].position, chain, d))
                candidates.push_back(&list->records[size_t(k)]);
        const double partial = CalcOrderSum(chain, d, false);
        int taken = -1;
        for (int k = 0; k < int(candidates.size()) && taken < 0; ++k)
            if (best > partial + candidates[size_t(k)]->score)
                taken = k;
        if (taken < 0) {
            if (!pop(false))
                return;
            continue;
        }
        // Pushed in reverse, so that they pop in list order. Candidates before the taken one are
        // dropped for good: they already failed against best, which only falls.
        for (int k = int(candidates.size()) - 1; k > taken; --k) {
            const ORDER_PARAM* c = candidates[size_t(k)];
            stack.push_back({c->position, c->offset, {0, 0}, d, c->score, kLinkLimit});
        }
        const ORDER_PARAM* c = candidates[size_t(taken)];
        take({c->position, c->offset, {0, 0}, d, c->score, kLinkLimit});
    }
}

// The mirror of MatchNextImages: it starts from the last image and places predecessors from
// m_PrevLists. Here a cell holds its own link to the cell before it in the chain, so an entry is
// stored whole and the previous cell is left alone.
void CAutoOrder::MatchPrevImages(MATCH_DATA* chain, double& best)
{
    const int n = m_lCount;
    const int cols = Cols();
    std::vector<MATCH_DATA> stack;
    int d = 1;
    auto take = [&](const MATCH_DATA& a) {
        chain[a.index] = a;
        d = a.index + 1;
        ++m_lPlacements;
    };
    auto pop = [&](bool orEqual) {
        while (!stack.empty()) {
            const MATCH_DATA a = stack.back();
            stack.pop_back();
            const double bound = CalcOrderSum(chain, a.index, true) + a.firstScore;
            if (best > bound || (orEqual && best >= bound)) {
                take(a);
                return true;
            }
        }
        return false;
    };
    while (m_lPlacements < m_lPlacementBudget) {
        if (d >= n) {
            // Cell 0 is filled once per seed and not on each placement, so its score is set back
            // to the limit first; otherwise a ring link found for an earlier chain would count for
            // this one.
            if (Style() != 1) {
                // Cell 0 holds the last image of the order: its link back to
                // the first closes the ring.
                chain[0].firstScore = kLinkLimit;
                int place = 0;
                if (const ORDER_PARAM* ring
                    = FindRecord(Rights(Element(chain[0].position)), chain[n - 1].position, &place)) {
                    chain[0].index = place;
                    chain[0].firstOffset = ring->offset;
                    chain[0].firstScore = ring->score;
                }
                if (const ORDER_PARAM* back = FindRecord(Rights(Element(chain[n - 1].position)), chain[0].position, nullptr))
                    chain[0].secondOffset = back->offset;
            }
            const int seedIndex = chain[0].index;
            chain[0].index = -1; // marks the chain as backward for the sum
            KeepIfBetter(chain, best);
            chain[0].index = seedIndex;
            if (!pop(true))
                return;
            continue;
        }
        const tagPOINT p = chain[d - 1].position;
        const std::vector<MATCH_DATA>& prev = m_PrevLists[size_t(p.y * cols + p.x)];
        std::vector<const MATCH_DATA*> candidates;
        for (const MATCH_DATA& c : prev)
            if (!IsInList(c.position, chain, d))
                candidates.push_back(&c);
        const double partial = CalcOrderSum(chain, d, true);
        // The candidates are in ascending order of score, so if the first fails the bound, the
        // rest fail too and the branch ends.
        int taken = -1;
        for (int k = 0; k < int(candidates.size()) && taken < 0; ++k)
            if (best > partial + candidates[size_t(k)]->firstScore)
                taken = k;
        if (taken < 0) {
            if (!pop(false))
                return;
            continue;
        }
        for (int k = int(candidates.size()) - 1; k > taken; --k) {
            MATCH_DATA a = *candidates[size_t(k)];
            a.index = d;
            stack.push_back(a);
        }
        MATCH_DATA a = *candidates[size_t(taken)];
        a.index = d;
        take(a);
    }
}

// Picks the search by what is known: forwards from m_Head, else backwards from m_Tail, else
// backwards from each loaded image in turn. The best chain then becomes target columns and rows in
// m_lOrderValues.
int CAutoOrder::MatchImagesDirect()
{
    const int style = Style();
    int start = 80;
    int end = 90;
    if (m_bStyleSearch) {
        // A style search gets the last fifth of its own span: from 20 to 60 this step reports 52
        // to 60.
        start = m_lProgressStart + (m_lProgressEnd - m_lProgressStart) * 4 / 5;
        end = m_lProgressEnd;
    }
    // A ring has no ends, so one image will do as the start.
    if (style == 2 && m_Head.x < 0 && m_Tail.x < 0)
        m_Head = {0, 0};
    const int n = m_lCount;
    double best = std::numeric_limits<double>::max();
    bool backwards = false;
    m_Best.clear();
    // Reset once, not per seed: the seeds below share one budget, and best carries over too, so a
    // good chain from one seed prunes the next.
    m_lPlacements = 0;
    std::vector<MATCH_DATA> chain;
    try {
        chain.assign(size_t(std::max(n, 1)), MATCH_DATA{});
    } catch (const std::bad_alloc&) {
        return StitchNullArgument;
    }
    if (Report(start))
        return StitchCancelled;
    if (n == 1) {
        // One image is its own order.
        chain[0] = {{0, 0}, {0, 0}, {0, 0}, 0, kLinkLimit, kLinkLimit};
        m_Best = chain;
        best = 0.0;
    } else if (m_Head.x >= 0) {
        chain[0] = {m_Head, {0, 0}, {0, 0}, 0, kLinkLimit, kLinkLimit};
        MatchNextImages(chain.data(), best);
    } else if (m_Tail.x >= 0) {
        backwards = true;
        chain[0] = {m_Tail, {0, 0}, {0, 0}, -1, kLinkLimit, kLinkLimit};
        MatchPrevImages(chain.data(), best);
    } else {
        backwards = true;
        const int cols = Cols();
        const int cells = cols * Rows();
        for (int i = cells - 1; i >= 0; --i) {
            const tagPOINT p = {i % cols, i / cols};
            if (!Element(p))
                continue;
            if (Report(start + (cells - 1 - i) * (end - start) / cells))
                return StitchCancelled;
            chain[0] = {p, {0, 0}, {0, 0}, -1, kLinkLimit, kLinkLimit};
            MatchPrevImages(chain.data(), best);
            if (m_lPlacements >= m_lPlacementBudget)
                break;
        }
    }
    if (Report(end))
        return StitchCancelled;
    if (m_Best.size() != size_t(n) || best == std::numeric_limits<double>::max()) {
        TargetsStayInPlace();
        return kNoOrder;
    }
    // A backward chain starts with the last image. Once reversed, each firstOffset and firstScore
    // is the link to the following cell, as in a forward chain.
    if (backwards)
        std::reverse(m_Best.begin(), m_Best.end());
    for (int i = 0; i < n; ++i)
        if (CStitchElement* e = Element(m_Best[size_t(i)].position)) {
            e->m_lOrderValues[2] = style == 1 ? 0 : i;
            e->m_lOrderValues[3] = style == 1 ? i : 0;
        }
    // A ring has n links, an open chain n - 1: a sum of 3600 over four images gives 900 or 1200.
    if (n > 1)
        m_dMeanScore = style == 2 ? best / n : best / (n - 1);
    return 0;
}
