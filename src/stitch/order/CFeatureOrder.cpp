/*
 * Finds the order of a row, column or tile grid by matching SIFT features between every two
 * photos, then swaps the element records into that order. Run reduces each pair's matches to one
 * displacement through Consensus and keeps those with enough support as links, stored in both
 * directions. Tile jobs go to Tile; the others go to Chain, with Direction as the fallback when no
 * chain covers every photo. An empty order from these searches means that the links settle
 * nothing, and Run then returns before any element has moved.
 */
#include "stitch/order/CFeatureOrder.h"

#include "stitch/align/CStitchAlign.h"
#include "stitch/align/SiftCache.h"
#include "stitch/interface/StitchEnums.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchElementSwap.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/sift/Keypoint.h"
#include "stitch/sift/SIFTMatching.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// b lies to the right of a, or in the grid's next row: the grid's rows
// follow the layers' rows in memory order, as every pair's twins do.
bool PointsRight(const CFeatureOrder::Link& l) { return l.dx > 0.0 && std::abs(l.dy) < l.dx; }
// The comparison is strict, so a displacement of (50, 50) points neither right nor down, while
// (20, 100) points down.
bool PointsDown(const CFeatureOrder::Link& l) { return l.dy > 0.0 && std::abs(l.dx) < l.dy; }

// Works on its own copy, since nth_element reorders the values. The input must not be empty.
double Median(std::vector<double> values)
{
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(half), values.end());
    double m = values[half];
    // For an even count the upper middle value sits at half and the lower one is the largest
    // before it: 1, 9, 3, 5 gives 5 and 3, so the median is 4.
    if (values.size() % 2 == 0)
        m = (m + *std::max_element(values.begin(), values.begin() + long(half))) / 2.0;
    return m;
}

// The supported link from a to b, or null.
const CFeatureOrder::Link* Between(const std::vector<CFeatureOrder::Link>& links, int a, int b)
{
    for (const CFeatureOrder::Link& l : links)
        if (l.a == a && l.b == b && l.support >= CFeatureOrder::kMinimumSupport)
            return &l;
    return nullptr;
}

} // namespace

// Tries each match as the centre of a square box of tolerance and keeps the fullest one, so the
// time grows with the square of the match count. No matches give a link of support 0. The photo
// numbers a and b are left for the caller to fill in.
CFeatureOrder::Link CFeatureOrder::Consensus(const std::vector<double>& matches, double tolerance)
{
    Link best;
    const size_t count = matches.size() / 4;
    if (count == 0)
        return best;
    std::vector<double> dx(count), dy(count);
    for (size_t i = 0; i < count; ++i) {
        // A feature at x = 900 in a and x = 100 in b puts b's origin at 800 in a.
        dx[i] = matches[4 * i] - matches[4 * i + 2];
        dy[i] = matches[4 * i + 1] - matches[4 * i + 3];
    }
    size_t centre = 0;
    int most = 0;
    for (size_t i = 0; i < count; ++i) {
        int near = 0;
        for (size_t k = 0; k < count; ++k)
            near += std::abs(dx[k] - dx[i]) <= tolerance && std::abs(dy[k] - dy[i]) <= tolerance;
        // Each match counts itself, so the cluster handed to Median holds at least one value. On a
        // tie the earlier centre stays.
        if (near > most)
            most = near, centre = i;
    }
    std::vector<double> inX, inY;
    for (size_t k = 0; k < count; ++k)
        if (std::abs(dx[k] - dx[centre]) <= tolerance && std::abs(dy[k] - dy[centre]) <= tolerance)
            inX.push_back(dx[k]), inY.push_back(dy[k]);
    best.support = most;
    best.dx = Median(inX);
    best.dy = Median(inY);
    return best;
}

// Dynamic programming over subsets: bit i of a set says that photo i is on the path, and each
// entry holds the greatest support of a path through that set ending at a given photo. The tables
// double with every photo, which is why the count is capped: 12 photos take 4096 x 12 entries.
std::vector<int> CFeatureOrder::Chain(int count, const std::vector<Link>& links, bool column)
{
    if (count < 1 || count > kMostPhotos)
        return {};
    // The support of each step a -> b that points the chain's way.
    std::vector<int> step(size_t(count * count), -1);
    for (const Link& l : links)
        if (l.a >= 0 && l.a < count && l.b >= 0 && l.b < count && l.a != l.b && l.support >= kMinimumSupport
            && (column ? PointsDown(l) : PointsRight(l)))
            step[size_t(l.a * count + l.b)] = std::max(step[size_t(l.a * count + l.b)], l.support);
    // The best path over each subset of photos, ending at each photo.
    const size_t subsets = size_t(1) << count;
    std::vector<long> best(subsets * size_t(count), -1);
    std::vector<signed char> before(subsets * size_t(count), -1);
    for (int i = 0; i < count; ++i)
        best[(size_t(1) << i) * size_t(count) + size_t(i)] = 0;
    // Adding a photo gives a larger set number, so going upwards means every entry is final before
    // it is extended. From set 3 (photos 0 and 1), adding photo 2 updates set 7.
    for (size_t set = 1; set < subsets; ++set)
        for (int last = 0; last < count; ++last) {
            const long here = best[set * size_t(count) + size_t(last)];
            if (here < 0)
                continue;
            for (int next = 0; next < count; ++next) {
                const int s = step[size_t(last * count + next)];
                if (s < 0 || (set >> next & 1))
                    continue;
                const size_t to = (set | size_t(1) << next) * size_t(count) + size_t(next);
                if (here + s > best[to])
                    best[to] = here + s, before[to] = static_cast<signed char>(last);
            }
        }
    const size_t full = subsets - 1;
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (best[full * size_t(count) + size_t(i)] >= 0
            && (last < 0 || best[full * size_t(count) + size_t(i)] > best[full * size_t(count) + size_t(last)]))
            last = i;
    if (last < 0)
        return {};
    std::vector<int> order;
    size_t set = full;
    // Walks back from the last photo, taking each one out of the set to find the entry before it.
    // A path's first photo has -1 as its predecessor, which ends the loop.
    while (last >= 0) {
        order.push_back(last);
        const int previous = before[set * size_t(count) + size_t(last)];
        set &= ~(size_t(1) << last);
        last = previous;
    }
    std::reverse(order.begin(), order.end());
    return order;
}

// Only photos next to one another in the given order are looked at, and pairs without a link are
// passed over, so a single link can settle the direction. If 0 to 1 has a dx of -500, its mirrored
// link from 1 to 0 points right and counts as backward.
std::vector<int> CFeatureOrder::Direction(int count, const std::vector<Link>& links, bool column)
{
    if (count < 2)
        return {};
    auto along = [column](const Link& l) { return column ? PointsDown(l) : PointsRight(l); };
    int forward = 0, backward = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const Link* ahead = Between(links, i, i + 1);
        const Link* back = Between(links, i + 1, i);
        if (!ahead && !back)
            continue;
        if (ahead && along(*ahead))
            ++forward;
        else if (back && along(*back))
            ++backward;
        else
            return {}; // joined across the chain's way: no row or column as given
    }
    if (forward > 0 && backward > 0)
        return {};
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = backward > 0 ? count - 1 - i : i;
    return forward > 0 || backward > 0 ? order : std::vector<int>();
}

std::vector<int> CFeatureOrder::Tile(int count, int cols, int rows, const std::vector<Link>& links)
{
    if (count < 1 || cols < 1 || rows < 1 || cols * rows != count)
        return {};
    // Every photo placed from the first along the strongest links (a
    // maximum spanning tree), so that one weak or wrong link does not move
    // a photo that stronger ones place.
    std::vector<double> x(size_t(count), 0.0), y(size_t(count), 0.0);
    std::vector<bool> placed(size_t(count), false);
    placed[0] = true;
    for (int added = 1; added < count; ++added) {
        const Link* strongest = nullptr;
        // Grows the tree from photo 0 by the strongest link that leaves the placed photos. A link
        // is followed only from a to b, so this relies on the list holding both directions.
        for (const Link& l : links)
            if (l.a >= 0 && l.a < count && l.b >= 0 && l.b < count && placed[size_t(l.a)] && !placed[size_t(l.b)]
                && l.support >= kMinimumSupport && (!strongest || l.support > strongest->support))
                strongest = &l;
        if (!strongest)
            return {};
        placed[size_t(strongest->b)] = true;
        x[size_t(strongest->b)] = x[size_t(strongest->a)] + strongest->dx;
        y[size_t(strongest->b)] = y[size_t(strongest->a)] + strongest->dy;
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // Rows are cut by count, not by a gap in y: with 3 columns the three smallest y values form
    // the first row. Only then is each row sorted by x.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return y[size_t(a)] < y[size_t(b)]; });
    for (int r = 0; r < rows; ++r)
        std::stable_sort(order.begin() + r * cols, order.begin() + (r + 1) * cols,
                         [&](int a, int b) { return x[size_t(a)] < x[size_t(b)]; });
    // Neighbouring cells that the features link must lie the way the grid
    // says, and every cell must be linked to one of its neighbours.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int here = order[size_t(r * cols + c)];
            bool linked = false;
            const int right = c + 1 < cols ? order[size_t(r * cols + c + 1)] : -1;
            const int below = r + 1 < rows ? order[size_t((r + 1) * cols + c)] : -1;
            if (right >= 0)
                if (const Link* l = Between(links, here, right)) {
                    if (!PointsRight(*l))
                        return {};
                    linked = true;
                }
            if (below >= 0)
                if (const Link* l = Between(links, here, below)) {
                    if (!PointsDown(*l))
                        return {};
                    linked = true;
                }
            const int left = c > 0 ? order[size_t(r * cols + c - 1)] : -1;
            const int above = r > 0 ? order[size_t((r - 1) * cols + c)] : -1;
            // Finding the link is enough here, as its direction was already checked when the cell
            // to the left or above was visited.
            linked = linked || (left >= 0 && Between(links, left, here)) || (above >= 0 && Between(links, above, here));
            if (!linked)
                return {};
        }
    return order;
}

int CFeatureOrder::Run()
{
    if (!m_pJob || !m_pJob->m_Matrix.m_pElements)
        return kNoOrder;
    CStitchMatrix& grid = m_pJob->m_Matrix;
    const int count = grid.m_lCols * grid.m_lRows;
    if (grid.m_Style == StitchStyle360 || count < 2 || count > kMostPhotos || count > grid.m_lCount)
        return kNoOrder;
    const int layer = CStitchAlign(m_pJob).SiftLayer();
    SiftCache& cache = m_pJob->Features(layer);
    std::vector<CStitchElement*> photos;
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        photos.push_back(&grid.m_pElements[i]);
        const CStitchPyramid& p = grid.m_pElements[i].m_Pyramid;
        longest = std::max({longest, p.m_lWidth >> std::max(layer, 0), p.m_lHeight >> std::max(layer, 0)});
    }
    if (!cache.Prefetch(photos))
        return StitchBadArgument;
    // The floor of 8 pixels takes over on small layers: a longest side of 1000 gives 50, one of
    // 100 would give only 5.
    const double tolerance = std::max(8.0, kTolerance * longest);
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            pairs.emplace_back(a, b);
    // Each task writes only its own slot, so no lock is needed and the order of the links does not
    // depend on thread timing. A pair whose features are missing keeps the default link, whose
    // support of 0 is filtered out below.
    std::vector<Link> found(pairs.size());
    StitchThreads::For(int(pairs.size()), [&](int i) {
        const auto [a, b] = pairs[size_t(i)];
        SIFTObject* first = cache.Of(photos[size_t(a)]);
        SIFTObject* second = cache.Of(photos[size_t(b)]);
        if (!first || !second)
            return;
        std::vector<double> points;
        for (const KeypointMatch& m : SiftNearestNeighbours(first, second, CStitchAlign::kSiftRatioPercent))
            points.insert(points.end(), {double(m.first->x), double(m.first->y), double(m.second->x),
                                         double(m.second->y)});
        Link l = Consensus(points, tolerance);
        l.a = a;
        l.b = b;
        found[size_t(i)] = l;
    });
    std::vector<Link> links;
    for (const Link& l : found)
        if (l.support >= kMinimumSupport) {
            links.push_back(l);
            // The mirrored link lets the searches go from either photo of a pair.
            links.push_back(Link{l.b, l.a, l.support, -l.dx, -l.dy});
        }
    const bool column = grid.m_Style == StitchStyleVertical;
    std::vector<int> order =
        grid.m_Style == StitchStyleTile ? Tile(count, grid.m_lCols, grid.m_lRows, links) : Chain(count, links, column);
    // A column handed from the top down runs against the layers' memory
    // rows; where a photo of plain sky leaves the chain short, the links
    // the others have still say so.
    if (order.empty() && grid.m_Style != StitchStyleTile)
        order = Direction(count, links, column);
    if (int(order.size()) != count)
        return kNoOrder;
    // Cell k takes the photo first loaded as order[k].
    std::vector<int> at(static_cast<size_t>(count)), where(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        at[size_t(i)] = where[size_t(i)] = i;
    // at[cell] is the photo now in a cell and where[photo] its cell; both must follow each swap.
    // For order 2, 0, 1 the first step swaps cells 0 and 2, leaving 2, 1, 0; the second swaps
    // cells 1 and 2, leaving 2, 0, 1. Cells before k are final and are not touched again.
    for (int k = 0; k < count; ++k) {
        const int wanted = order[size_t(k)];
        const int from = where[size_t(wanted)];
        if (from == k)
            continue;
        SwapElementRecords(&grid.m_pElements[k], &grid.m_pElements[from]);
        const int displaced = at[size_t(k)];
        at[size_t(k)] = wanted;
        at[size_t(from)] = displaced;
        where[size_t(wanted)] = k;
        where[size_t(displaced)] = from;
    }
    return 0;
}
