#include "stitch/align/CStitchAlign.h"
#include "stitch/align/JoinedCells.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"

#include <algorithm>
#include <utility>
#include <vector>

int CStitchAlign::RequireMatchedPairs()
{
    CStitchOptions* job = m_pOptions;
    job->m_UnmatchedNames.clear();
    const CStitchMatrix& grid = job->m_Matrix;
    const int cells = grid.m_lCols * grid.m_lRows;
    std::vector<bool> named(size_t(std::max(cells, 0)), false);
    const int layer = AgreementLayer();
    // Cells joined by pairs that stand on their own evidence.
    std::vector<std::pair<int, int>> standing;
    std::vector<NeighbourPair> weak;
    // Pairs whose own measure does not hold them stand where their place
    // is plainly where the broad shapes meet: those dips are taken side by
    // side.
    std::vector<NeighbourPair> unjudged;
    for (const NeighbourPair& p : NeighbourPairs(grid)) {
        CStitchElement* e = grid.GetElement(p.col, p.row);
        CStitchElement* n = grid.GetElement(p.nextCol, p.nextRow);
        if (!e || !n || p.WithItself())
            continue;
        const PointTwinList& twins = p.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        const bool measured = p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        // A tile pair left without twins has no model of its own to doubt.
        if (twins.m_lCount == 0)
            continue;
        if (measured && Judged(p.col, p.row, p.horizontal, layer))
            standing.emplace_back(p.row * grid.m_lCols + p.col, p.nextRow * grid.m_lCols + p.nextCol);
        else
            unjudged.push_back(p);
    }
    // A row's, column's or ring's guessed pair is first moved to where its
    // overlap's shapes meet; a tile's pairs are held to the set's fit.
    const std::vector<bool> moved = grid.m_Style != StitchStyleTile ? SettleGuessedPlaces(unjudged, layer)
                                                                     : std::vector<bool>(unjudged.size(), false);
    const std::vector<double> dips = PlacementDips(unjudged, layer);
    for (size_t i = 0; i < unjudged.size(); ++i) {
        const NeighbourPair& p = unjudged[i];
        if (dips[i] >= (moved[i] ? kSettledDip : kMinimumDip))
            standing.emplace_back(p.row * grid.m_lCols + p.col, p.nextRow * grid.m_lCols + p.nextCol);
        else
            weak.push_back(p);
    }
    // In a tile the set's fit places every photo from the pairs that stand;
    // where those join them all, a faint pair between two photos so placed
    // takes its place from them (had its own twins disagreed with theirs,
    // the fit would have refused the set).
    std::vector<bool> held(size_t(std::max(cells, 0)), false);
    for (int i = 0; i < cells; ++i)
        held[size_t(i)] = grid.GetElement(i % grid.m_lCols, i / grid.m_lCols) != nullptr;
    const bool spanned = grid.m_Style == StitchStyleTile && m_bSetFitted && JoinsAll(cells, standing, held);
    if (!spanned)
        for (const NeighbourPair& p : weak) {
            named[size_t(p.row * grid.m_lCols + p.col)] = true;
            named[size_t(p.nextRow * grid.m_lCols + p.nextCol)] = true;
        }
    NameUnmatched(named);
    return job->m_UnmatchedNames.isEmpty() ? int(StitchOk) : int(StitchPairUnmatched);
}

void CStitchAlign::NameUnmatched(const std::vector<bool>& named)
{
    CStitchOptions* job = m_pOptions;
    const CStitchMatrix& grid = job->m_Matrix;
    job->m_UnmatchedNames.clear();
    for (int i = 0; i < int(named.size()) && grid.m_lCols > 0; ++i)
        if (named[size_t(i)])
            if (const CStitchElement* e = grid.GetElement(i % grid.m_lCols, i / grid.m_lCols))
                job->m_UnmatchedNames.append(e->m_Pyramid.m_strName);
}

size_t CStitchAlign::PairSlot(int col, int row, bool horizontal) const
{
    return (size_t(row) * size_t(std::max(m_pOptions->m_Matrix.m_lCols, 0)) + size_t(col)) * 2 + (horizontal ? 0 : 1);
}

bool CStitchAlign::Judged(int col, int row, bool horizontal, int layer)
{
    const size_t slot = PairSlot(col, row, horizontal);
    if (slot < m_PairJudged.size() && m_PairJudged[slot] >= 0)
        return m_PairJudged[slot] == 1;
    // Not met by VerifyPairs: measured now. A pair that cannot be measured
    // (no layers) or has nothing in common under its model keeps what
    // block matching found.
    PairAgreement agreement;
    return MeasurePair(col, row, horizontal, layer, &agreement) != 0 || agreement.samples == 0 || agreement.judged;
}
