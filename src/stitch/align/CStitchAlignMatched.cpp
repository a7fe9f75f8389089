#include "stitch/align/CStitchAlign.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"

#include <algorithm>
#include <vector>

int CStitchAlign::RequireMatchedPairs()
{
    CStitchOptions* job = m_pOptions;
    job->m_UnmatchedNames.clear();
    const CStitchMatrix& grid = job->m_Matrix;
    const int cells = grid.m_lCols * grid.m_lRows;
    std::vector<bool> named(size_t(std::max(cells, 0)), false);
    const int layer = AgreementLayer();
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
        if (PlacementDip(p.col, p.row, p.horizontal, layer) >= kMinimumDip)
            continue;
        named[size_t(p.row * grid.m_lCols + p.col)] = true;
        named[size_t(p.nextRow * grid.m_lCols + p.nextCol)] = true;
    }
    for (int i = 0; i < cells; ++i)
        if (named[size_t(i)])
            if (const CStitchElement* e = grid.GetElement(i % grid.m_lCols, i / grid.m_lCols))
                job->m_UnmatchedNames.append(e->m_Pyramid.m_strName);
    return job->m_UnmatchedNames.isEmpty() ? int(StitchOk) : int(StitchPairUnmatched);
}
