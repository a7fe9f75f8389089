#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <vector>

class CStitchOptions;
class MovingSubject;

// Judges a stitched hand-held set pair by pair against the render's truth:
// a grid of one view's pixels carried through the estimated cameras into
// the other view, beside where they truly land (lens distortion included).
namespace HandHeld {

// A view's estimated camera in one convention: pixel p of view a goes to
// view b through rays d = K^-1 (p, 1) (the z sign the convention's own),
// R_b^T R_a d, and back through K_b.
struct Camera
{
    bool known = false;
    double fx = 0, fy = 0, cx = 0, cy = 0;
    double zSign = 1; // +1: rays look along +z (OpenCV), -1: along -z (the library)
    // The library counts rows from the bottom (the engine hands it bottom-up
    // bitmaps): the view's height there, 0 where rows run top-down.
    int bottomUp = 0;
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

bool carry(const Camera& a, const Camera& b, QPointF p, QPointF* out);
double percentile90(std::vector<double> values);

// Two views of which at least a fifth of one's pixels truly lie in the
// other: every 8th pixel of `from` that truly lands in `to`, and where.
struct PairTruth
{
    int from = 0, to = 0;
    std::vector<QPointF> points, truth;
};
QList<PairTruth> overlappingPairs(const MovingSubject& set);

// The 90th percentile of the pair's misses in pixels; -1 when a camera of
// the pair is unknown.
double pairError(const PairTruth& pair, const std::vector<Camera>& cameras);

// The cameras the engine's job holds, by view (viewOfFile: a file's view),
// the views the engine left out unknown.
std::vector<Camera> engineCameras(const CStitchOptions* job, const QHash<QString, int>& viewOfFile, int views,
                                  int width, int height, const QStringList& leftOut);

} // namespace HandHeld
