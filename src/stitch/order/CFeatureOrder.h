#pragma once

#include <vector>

class CStitchOptions;

// A second guess at where each photo of a row, a column or a tile grid
// belongs, from SIFT features matched between every two photos on the
// layer the alignment finds its own features on. CAutoOrder correlates the
// photos' smallest copies, where a flat sky, vignetting, a moved subject or
// planks that repeat can favour a wrong neighbour; features matched at a
// larger size find each true neighbour and the side it lies on.
class CFeatureOrder
{
public:
    // What the features say of photos a and b: b's origin lies at (dx, dy)
    // in a's layer pixels, and support matches agree on that place. Rows
    // are in memory order, as the grid's are: a photo of the grid's next
    // row lies at a positive dy.
    struct Link
    {
        int a = 0;
        int b = 0;
        int support = 0;
        double dx = 0.0;
        double dy = 0.0;
    };

    explicit CFeatureOrder(CStitchOptions* job) : m_pJob(job) {}

    // 0 with the job's elements permuted into the order found (a tile job
    // keeps its grid), kNoOrder when the features do not tell one order (a
    // ring, more photos than kMostPhotos, a tile photo no link reaches, a
    // row or column whose links tell neither a chain nor a direction, or no
    // arrangement whose neighbours the links all confirm), -3 when a layer
    // cannot be had.
    int Run();

    // The densest cluster of the matches' displacements (each match is the
    // point in a, then the point in b: x, y, x, y): the place of b's origin
    // in a that the most matches put within tolerance of one another, as
    // the median of those matches, and their count.
    static Link Consensus(const std::vector<double>& matches, double tolerance);
    // The order of count photos along a row (each next photo to the right)
    // or a column (each next photo at a larger dy): of the paths through every
    // photo whose every step is a link of at least kMinimumSupport matches
    // pointing that way, the one with the most support. Empty when there is
    // none.
    static std::vector<int> Chain(int count, const std::vector<Link>& links, bool column);
    // Where no chain passes every photo (one of plain sky has no link), the
    // way the photos were handed in: the order given (0, 1, ...) when each
    // link between photos next to one another in it points the chain's
    // way, its reverse when each points against it. Empty when there is no
    // such link, or one points across or some point each way.
    static std::vector<int> Direction(int count, const std::vector<Link>& links, bool column);
    // The photo of each cell of a cols x rows grid, row by row: the photos
    // placed by the strongest links that join them all, then taken row by
    // row by dy, each row from the left. Empty when the links do not
    // join every photo, or when two neighbouring cells have a link that
    // points the wrong way or a cell has no link to any neighbour.
    static std::vector<int> Tile(int count, int cols, int rows, const std::vector<Link>& links);

    static constexpr int kNoOrder = 1;
    // Fewer matches on one place than this are chance, not an overlap.
    static constexpr int kMinimumSupport = 10;
    // The chain is searched over every subset of the photos.
    static constexpr int kMostPhotos = 12;
    // Matches agree on one place within this share of the layer's longest
    // side: a turn of the camera spreads one overlap's displacements by a
    // few per cent of the picture.
    static constexpr double kTolerance = 0.05;

private:
    CStitchOptions* m_pJob;
};
