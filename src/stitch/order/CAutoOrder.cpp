/*
 * Finds the grid cell each loaded image belongs in by comparing the images pair by pair.
 * OrderByDirect builds scored candidate lists, or takes over those of an earlier tile trial,
 * brings the lowest scores to the front and hands them to the matching search; a lower score is
 * better. The steps share their state through the elements: m_pOrderData holds the right and lower
 * lists, m_lOrderValues 0 and 1 the number of front records that count, 2 and 3 the target column
 * and row. A style search leaves the elements where they are; otherwise they are exchanged into
 * their targets, unless the load order holds up.
 */
#include "stitch/order/CAutoOrder.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchElementSwap.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <new>

namespace {

// Counts up to the largest r with r * r <= n, so 17 gives 4 and no floating point rounding is
// involved. A negative n gives 0.
int IntSqrt(int n)
{
    int r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}
} // namespace

// The cell count is taken once, from the grid as it is at construction. A null job is accepted
// here and turned away by Run before Cols, Rows or Style would dereference it.
CAutoOrder::CAutoOrder(CStitchOptions* job, int tileCols)
    : m_pJob(job)
    , m_lCount(job ? job->m_Matrix.m_lCols * job->m_Matrix.m_lRows : 0)
    , m_lTrialCols(tileCols)
{
}

CAutoOrder::~CAutoOrder()
{
    ReleaseTemporaryData();
}

int CAutoOrder::Cols() const { return m_pJob->m_Matrix.m_lCols; }
int CAutoOrder::Rows() const { return m_pJob->m_Matrix.m_lRows; }
int CAutoOrder::Style() const { return m_pJob->m_Matrix.m_Style; }

CStitchElement* CAutoOrder::Element(tagPOINT position) const
{
    return m_pJob->m_Matrix.GetElement(position.x, position.y);
}

// The element stores its lists as untyped pointers: slot 0 for right neighbours, slot 1 for lower
// ones. Slot 1 stays null outside the tile style, so callers test it.
COrderList* CAutoOrder::Rights(CStitchElement* e)
{
    return static_cast<COrderList*>(e->m_pOrderData[0]);
}

COrderList* CAutoOrder::Lowers(CStitchElement* e)
{
    return static_cast<COrderList*>(e->m_pOrderData[1]);
}

// True for the row and column trials of a composite count, which rely on the tile trial having run
// first and left its lists on the elements. A prime count has no tile trial to borrow from.
bool CAutoOrder::ReuseLists() const
{
    return m_bStyleSearch && m_bComposite && Style() != 3;
}

// A true result is the request to cancel, which the collecting loop turns into StitchCancelled.
bool CAutoOrder::Report(int percent) const
{
    return CStitchOptions::ShowProgress(percent);
}

// Every n below 4 has a root below 2 and counts as prime, 0 and 1 included. 4 is caught by the
// even test, and 9, with root 3, at d = 3.
bool CAutoOrder::IsPrimeNumber(int n)
{
    const int root = IntSqrt(std::max(n, 0));
    if (root < 2)
        return true;
    if (n % 2 == 0)
        return false;
    for (int d = 3; d <= root; ++d)
        if (n % d == 0)
            return false;
    return true;
}

void CAutoOrder::PermuteElementParam(CStitchElement* a, CStitchElement* b)
{
    SwapElementRecords(a, b);
}

int CAutoOrder::Run(int maxCols, int maxRows, bool styleSearch)
{
    if (!m_pJob || !m_pJob->m_Matrix.m_pElements || m_lCount < 1)
        return 0;
    // A grid larger than the element array would address records that do
    // not exist.
    if (m_lCount > m_pJob->m_Matrix.m_lCount)
        return StitchBadArgument;
    m_lMaxCols = maxCols;
    m_lMaxRows = maxRows;
    m_bStyleSearch = styleSearch;
    // Cleared on each run, because ReuseLists and ReleaseTemporaryData both decide by it.
    m_bComposite = false;
    if (styleSearch) {
        const int style = Style();
        if (!IsPrimeNumber(m_lCount)) {
            m_bComposite = true;
            // Each trial of a style search gets its own stretch of the progress bar. With a
            // composite count the tile trial takes 0 to 80, as it does the comparing, and the two
            // trials that reuse its lists take 10 each.
            if (style == 0) { m_lProgressStart = 80; m_lProgressEnd = 90; }
            else if (style == 1) { m_lProgressStart = 90; m_lProgressEnd = 100; }
            else if (style == 3) { m_lProgressStart = 0; m_lProgressEnd = 80; }
        } else if (style == 0) {
            // With a prime count both trials compare the images themselves, so they share the bar
            // equally.
            m_lProgressStart = 0; m_lProgressEnd = 50;
        } else if (style == 1) {
            m_lProgressStart = 50; m_lProgressEnd = 100;
        }
    }
    const int code = OrderByDirect();
    // Finding no order is not reported as an error; the caller gets 0 as for a finished run.
    return code == kNoOrder ? 0 : code;
}

int CAutoOrder::OrderByDirect()
{
    // The lists name images by the grid as it is now; a tile search may
    // change it.
    const int loadCols = Cols();
    if (ReuseLists()) {
        if (Style() == 1) {
            // A column reuses the lower lists that the tile trial made, with
            // column and row exchanged.
            for (int r = 0; r < Rows(); ++r) {
                CStitchElement* e = m_pJob->m_Matrix.GetElement(0, r);
                if (!e || !Rights(e) || !Lowers(e))
                    continue;
                // The records worth keeping stand first, since PostProcessCorrel moved the lowest
                // scores forward during the tile trial. Including the list's size in the minimum
                // keeps the copy from running past its end.
                const int keep = std::min({m_lCount - 1, 4, int(Lowers(e)->records.size())});
                Rights(e)->records.assign(Lowers(e)->records.begin(), Lowers(e)->records.begin() + keep);
                for (ORDER_PARAM& p : Rights(e)->records)
                    std::swap(p.position.x, p.position.y);
                e->m_lOrderValues[0] = e->m_lOrderValues[1];
            }
        }
    } else {
        const int code = StartupCalcCorrel();
        if (code != 0)
            return code;
    }
    // Has to come before the matching: it sorts the candidates and sets the counts and the tail.
    PostProcessCorrel();
    int code;
    if (Style() == 3) {
        code = MatchTileImagesDirect();
    } else {
        code = FindPrevData();
        if (code == 0)
            code = MatchImagesDirect();
    }
    if (code != 0)
        return code;
    // A style search moves no element; only the lists are dealt with. ReleaseTemporaryData decides
    // whether they go or stay for the next trial.
    if (m_bStyleSearch) {
        ReleaseTemporaryData();
    } else {
        // The comparison reads the targets the search has just set and so must come before they
        // are overwritten. Once they name the present cells, the permutation below finds nothing
        // to exchange.
        if (LoadOrderHolds(loadCols))
            TargetsStayInPlace();
        StartupPermuteElementInfo();
    }
    return 0;
}

// Lists the neighbour links of an arrangement, where atCell gives the element index in each cell.
// A line of n images has n - 1 links, and style 2 adds one from the last back to the first. Six
// images in three columns give the right links 0-1, 1-2, 3-4, 4-5 and the lower links 0-3, 1-4,
// 2-5.
std::vector<CAutoOrder::Link> CAutoOrder::ArrangementLinks(const std::vector<int>& atCell) const
{
    std::vector<Link> links;
    const int n = int(atCell.size());
    const int style = Style();
    if (style != 3) {
        for (int i = 0; i + 1 < n; ++i)
            links.push_back({atCell[size_t(i)], atCell[size_t(i + 1)], false});
        if (style == 2 && n > 1)
            links.push_back({atCell[size_t(n - 1)], atCell[0], false});
        return links;
    }
    const int m = Cols();
    for (int i = 0; i < n; ++i) {
        if (i % m + 1 < m && i + 1 < n)
            links.push_back({atCell[size_t(i)], atCell[size_t(i + 1)], false});
        if (i + m < n)
            links.push_back({atCell[size_t(i)], atCell[size_t(i + m)], true});
    }
    return links;
}

double CAutoOrder::LinkScore(const Link& link, int loadCols) const
{
    CStitchElement* from = &m_pJob->m_Matrix.m_pElements[link.from];
    const COrderList* list = link.lower ? Lowers(from) : Rights(from);
    // Records name images by their position in the grid they were collected in, so the index is
    // converted with that grid's width: index 5 with four columns is column 1, row 1.
    const tagPOINT position = {link.to % loadCols, link.to / loadCols};
    if (list)
        for (const ORDER_PARAM& record : list->records)
            if (record.position.x == position.x && record.position.y == position.y)
                return record.score;
    // A pair without a record counts as a link at the limit.
    return Style() == 3 ? kTileLimit : kLinkLimit;
}

// Compares the total score of the order as loaded with that of the order found. The loaded order
// stands if it is worse by no more than kLoadOrderSlack for each of its links that the found order
// breaks: three broken links allow three times the slack. An incomplete or inconsistent result
// gives false.
bool CAutoOrder::LoadOrderHolds(int loadCols) const
{
    const int n = m_lCount;
    const int cols = Cols();
    const CStitchElement* elements = m_pJob->m_Matrix.m_pElements;
    if (n < 2 || cols < 1 || loadCols < 1 || n > m_pJob->m_Matrix.m_lCount)
        return false;
    // The array index of the element the order found puts in each cell.
    std::vector<int> found(size_t(n), -1);
    std::vector<int> given(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        given[size_t(j)] = j;
        if (!elements[j].m_bInUse)
            return false;
        const int cell = elements[j].m_lOrderValues[3] * cols + elements[j].m_lOrderValues[2];
        // Targets outside the grid or used twice are refused. After n different cells have been
        // filled no -1 is left in found, which LinkScore would otherwise use as an array index.
        if (cell < 0 || cell >= n || found[size_t(cell)] >= 0)
            return false;
        found[size_t(cell)] = j;
    }
    // Links both orders make count alike in both totals: the found order has
    // to win on the links it changes.
    const std::vector<Link> foundLinks = ArrangementLinks(found);
    double margin = 0.0;
    int changed = 0;
    for (const Link& link : ArrangementLinks(given)) {
        margin += LinkScore(link, loadCols);
        if (std::find(foundLinks.begin(), foundLinks.end(), link) == foundLinks.end())
            ++changed;
    }
    for (const Link& link : foundLinks)
        margin -= LinkScore(link, loadCols);
    return margin <= kLoadOrderSlack * changed;
}

int CAutoOrder::StartupCalcCorrel()
{
    // The pairs' locks and progress reports happen in turn on this thread;
    // their searches, which only read pixels, run afterwards side by side,
    // also when the collection stops early, so the lists are the same as
    // searched one by one.
    m_bQueueCorrel = true;
    const int code = CollectCorrelations();
    m_bQueueCorrel = false;
    RunPendingCorrelations();
    return code;
}

// Visits every ordered pair of present elements, so A against B and B against A are separate
// searches: twelve images make 132 pairs. The lists of an element are replaced just before its own
// pairs are collected.
int CAutoOrder::CollectCorrelations()
{
    int start = 0;
    int span = 80;
    if (m_bStyleSearch) {
        start = m_lProgressStart;
        // Collecting uses four fifths of the trial's stretch and leaves the rest to the later
        // steps: 0 to 80 gives a span of 64, and 90 to 100 gives 8.
        span = (m_lProgressEnd - m_lProgressStart) * 4 / 5;
    }
    const int cols = Cols();
    const int rows = Rows();
    const int cells = cols * rows;
    for (int i = 0; i < cells; ++i) {
        CStitchElement* a = m_pJob->m_Matrix.GetElement(i % cols, i / cols);
        if (!a)
            continue;
        if (Report(start + i * span / cells))
            return StitchCancelled;
        for (int slot = 0; slot < 2; ++slot) {
            delete static_cast<COrderList*>(a->m_pOrderData[slot]);
            a->m_pOrderData[slot] = nullptr;
        }
        COrderList* rights = new (std::nothrow) COrderList;
        COrderList* lowers = Style() == 3 ? new (std::nothrow) COrderList : nullptr;
        // Both pointers are stored before they are tested, so if only one allocation succeeds that
        // list still belongs to the element and ReleaseTemporaryData can free it.
        a->m_pOrderData[0] = rights;
        a->m_pOrderData[1] = lowers;
        if (!rights || (Style() == 3 && !lowers))
            return StitchNullArgument;
        try {
            rights->records.reserve(size_t(std::max(m_lCount - 1, 0)));
            if (lowers)
                lowers->records.reserve(size_t(std::max(m_lCount - 1, 0)));
        } catch (const std::bad_alloc&) {
            return StitchNullArgument;
        }
        a->m_lOrderValues[0] = 0;
        a->m_lOrderValues[1] = 0;
        for (int j = 0; j < cells; ++j) {
            if (j == i || !m_pJob->m_Matrix.GetElement(j % cols, j / cols))
                continue;
            // The fraction is the pair's number over all cells * cells combinations. With four
            // cells, i = 1, j = 2 and a span of 80, this is 6 * 80 / 16 = 30.
            if (Report(start + (i * cells + j) * span / (cells * cells)))
                return StitchCancelled;
            const int code = CalcCorrelation(i % cols, i / cols, j % cols, j / cols);
            if (code != 0)
                return code;
        }
    }
    if (Report(start + span))
        return StitchCancelled;
    return 0;
}

// Compares one ordered pair on the ordering layer; the outcome goes into the lists of the first
// image and names the second by column and row. In the tile style the pair is searched twice, once
// as right and once as lower neighbour.
int CAutoOrder::CalcCorrelation(int col1, int row1, int col2, int row2)
{
    CStitchElement* a = m_pJob->m_Matrix.GetElement(col1, row1);
    CStitchElement* b = m_pJob->m_Matrix.GetElement(col2, row2);
    if (!a || !b || !Rights(a))
        return StitchBadArgument;
    const int layer = m_pJob->m_lOrderingLayer;
    void* ha = a->m_Pyramid.LockHDib(layer);
    void* hb = b->m_Pyramid.LockHDib(layer);
    if (!ha || !hb)
        return StitchBadArgument;
    CImage imageA;
    CImage imageB;
    if (imageA.Attach(ha) != 0 || imageB.Attach(hb) != 0) {
        a->m_Pyramid.UnlockHDib(layer);
        b->m_Pyramid.UnlockHDib(layer);
        return StitchBadArgument;
    }
    if (m_bQueueCorrel) {
        int code = QueueCorrelation(a, &imageA, b, &imageB, {col2, row2}, false);
        if (code == 0 && Style() == 3 && Lowers(a))
            code = QueueCorrelation(a, &imageA, b, &imageB, {col2, row2}, true);
        return code;
    }
    int dx = 0;
    int dy = 0;
    double score = 0.0;
    int code = CoarseAlign(&imageA, &imageB, dx, dy, score, false);
    if (code != 0)
        return code;
    // Stored before the second alignment, which reuses dx, dy and score for its own result.
    Rights(a)->records.push_back({{col2, row2}, {dx, dy}, score});
    if (Style() == 3 && Lowers(a)) {
        code = CoarseAlign(&imageA, &imageB, dx, dy, score, true);
        if (code != 0)
            return code;
        Lowers(a)->records.push_back({{col2, row2}, {dx, dy}, score});
    }
    return 0;
}

void CAutoOrder::PostProcessCorrel()
{
    const int style = Style();
    const double limit = style == 3 ? kTileLimit : kLinkLimit;
    // With more than 20 images one candidate less is kept per image, except when the lists were
    // taken over from the tile trial.
    const bool reduce = m_lCount > 20 && !ReuseLists();
    // Brings the `keep` lowest scores to the front, ascending; ties keep the
    // earlier record. Returns how many of them are good.
    auto sortFront = [&](std::vector<ORDER_PARAM>& list, int keep) {
        // A selection sort that stops after `keep` places. Scores 5, 3, 4, 1 with keep = 2 become
        // 1, 5, 3, 4 and then 1, 3, 5, 4.
        for (int i = 0; i < keep; ++i) {
            int low = i;
            for (int j = i + 1; j < int(list.size()); ++j)
                if (list[size_t(j)].score < list[size_t(low)].score)
                    low = j;
            if (low != i) {
                // Rotate, so the records passed over keep their order.
                std::rotate(list.begin() + i, list.begin() + low, list.begin() + low + 1);
            }
        }
        // The front is ascending, so the good records form an unbroken run from the start and
        // their number alone describes them.
        int good = 0;
        for (int i = 0; i < keep; ++i)
            if (list[size_t(i)].score < limit)
                ++good;
        return good;
    };
    auto limitOf = [&](const COrderList* list) {
        const int total = list ? int(list->records.size()) : 0;
        // At most four candidates count, or three when reduced. The outer max keeps an empty list
        // from giving -1.
        return std::max(0, std::min(total, 4) - (reduce ? 1 : 0));
    };

    std::vector<CStitchElement*> tails;
    std::vector<int> tailLimits;
    m_Tail = {-1, -1};
    tagPOINT firstTail = {-1, -1};
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) {
            CStitchElement* e = m_pJob->m_Matrix.GetElement(c, r);
            if (!e || !Rights(e))
                continue;
            const int keep = limitOf(Rights(e));
            const int good = sortFront(Rights(e)->records, keep);
            // Tiles have no single line and so no tail; they only record the counts for both
            // directions.
            if (style == 3) {
                e->m_lOrderValues[0] = good;
                if (Lowers(e)) {
                    const int keepLower = limitOf(Lowers(e));
                    e->m_lOrderValues[1] = sortFront(Lowers(e)->records, keepLower);
                }
                continue;
            }
            if (good > 0) {
                e->m_lOrderValues[0] = good;
                continue;
            }
            if (tails.empty())
                firstTail = {c, r};
            tails.push_back(e);
            tailLimits.push_back(keep);
        }
    // If exactly one image lacks a good right neighbour, it is taken as the end of the line: its
    // count of 0 offers no candidate to continue with. With none or several, m_Tail stays at {-1,
    // -1}.
    if (tails.size() == 1) {
        m_Tail = firstTail;
        tails[0]->m_lOrderValues[0] = 0;
    } else {
        // Two images without a good candidate: neither is the tail, and both
        // keep their best records, so the search can still link them.
        for (size_t i = 0; i < tails.size(); ++i)
            tails[i]->m_lOrderValues[0] = tailLimits[i];
    }
}

void CAutoOrder::TargetsStayInPlace()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (CStitchElement* e = m_pJob->m_Matrix.GetElement(c, r)) {
                e->m_lOrderValues[2] = c;
                e->m_lOrderValues[3] = r;
            }
}

// Exchanges the first misplaced element with the one in its target cell until none is left. If
// elements 0, 1, 2 are bound for cells 2, 0, 1, exchanging 0 with 2 and then 0 with 1 settles all
// three. The limit on passes also ends the loop if two elements name the same cell.
void CAutoOrder::StartupPermuteElementInfo()
{
    const int cols = Cols();
    const int cells = cols * Rows();
    CStitchElement* elements = m_pJob->m_Matrix.m_pElements;
    // The exchanges are not interrupted: a half-permuted job would no
    // longer match the names its caller holds.
    // Each exchange puts at least one element in place, so cells passes do.
    for (int pass = 0; pass <= cells; ++pass) {
        if (!m_bStyleSearch)
            Report(90 + pass * 10 / std::max(m_lCount, 1));
        int misplaced = -1;
        int target = -1;
        for (int i = 0; i < cells && misplaced < 0; ++i) {
            CStitchElement* e = m_pJob->m_Matrix.GetElement(i % cols, i / cols);
            if (!e)
                continue;
            // A target outside the grid is passed over, so such an element is not moved on its own
            // account.
            const int t = e->m_lOrderValues[3] * cols + e->m_lOrderValues[2];
            if (t != i && t >= 0 && t < cells) {
                misplaced = i;
                target = t;
            }
        }
        if (misplaced < 0)
            break;
        PermuteElementParam(&elements[misplaced], &elements[target]);
    }
    if (!m_bStyleSearch)
        Report(100);
}

// Frees the lists on the elements, except after a composite style search trial other than the
// column one: those lists are left for the next trial to reuse. The column trial frees them. A
// repeated call, as from the destructor, does no harm, since the slots are null by then.
void CAutoOrder::ReleaseTemporaryData()
{
    if (m_pJob && m_pJob->m_Matrix.m_pElements && !(m_bStyleSearch && Style() != 1 && m_bComposite)) {
        // Goes through the whole element array, not just the cells of the present grid, whose
        // shape may have changed since the lists were made.
        for (int i = 0; i < m_pJob->m_Matrix.m_lCount; ++i) {
            CStitchElement& e = m_pJob->m_Matrix.m_pElements[i];
            for (int slot = 0; slot < 2; ++slot) {
                delete static_cast<COrderList*>(e.m_pOrderData[slot]);
                e.m_pOrderData[slot] = nullptr;
            }
            e.m_lOrderValues[0] = 0;
            e.m_lOrderValues[1] = 0;
        }
    }
    m_PrevLists.clear();
}
