/*
 * Measures how far estimated cameras put pixels from where they truly land. overlappingPairs
 * samples a pixel grid and its true landing places from the rendered set, engineCameras turns a
 * job into one camera per view, and pairError carries the samples through two such cameras and
 * reduces the misses to one number. View numbers tie these together: a pair's from and to index
 * the camera vector.
 */
#include "HandHeldJudge.h"

#include "MovingSubject.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <algorithm>
#include <cmath>

namespace HandHeld {

bool carry(const Camera& a, const Camera& b, QPointF p, QPointF* out)
{
    if (a.bottomUp)
        p.setY(a.bottomUp - 1 - p.y());
    const double d[3] = {(p.x() - a.cx) / a.fx, (p.y() - a.cy) / a.fy, a.zSign};
    double w[3], v[3];
    for (int r = 0; r < 3; ++r)
        w[r] = a.R[3 * r] * d[0] + a.R[3 * r + 1] * d[1] + a.R[3 * r + 2] * d[2];
    // Reading R_b down its columns applies the transpose, which for a rotation is the inverse:
    // world back to b.
    for (int r = 0; r < 3; ++r)
        v[r] = b.R[r] * w[0] + b.R[3 + r] * w[1] + b.R[6 + r] * w[2];
    // Depth along the convention's own viewing direction, so it is positive in front of the camera
    // for either z sign. A point behind would still project to a finite pixel and has to be
    // refused; the negated test also refuses NaN.
    const double z = v[2] * b.zSign;
    if (!(z > 1e-9))
        return false;
    *out = QPointF(b.cx + b.fx * v[0] / z, b.cy + b.fy * v[1] / z);
    if (b.bottomUp)
        out->setY(b.bottomUp - 1 - out->y());
    return std::isfinite(out->x()) && std::isfinite(out->y());
}

double percentile90(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is cut to a whole number and capped at the last value: 20 values give index 18,
    // the second largest, and 10 give index 9, the largest.
    return values[std::min(values.size() - 1, size_t(0.9 * double(values.size())))];
}

QList<PairTruth> overlappingPairs(const MovingSubject& set)
{
    QList<PairTruth> out;
    const int n = set.count(), w = set.width(), h = set.height();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            PairTruth pair;
            pair.from = b;
            pair.to = a;
            int total = 0;
            for (int y = 4; y < h; y += 8)
                for (int x = 4; x < w; x += 8) {
                    ++total;
                    QPointF t;
                    if (set.map(b, a, QPointF(x, y), &t) && t.x() >= 0 && t.y() >= 0 && t.x() <= w - 1
                        && t.y() <= h - 1) {
                        pair.points.push_back(QPointF(x, y));
                        pair.truth.push_back(t);
                    }
                }
            // One fifth in whole numbers: a 480 x 360 view has 60 x 45 = 2700 samples, so 540 must
            // land.
            if (pair.points.size() * 5 >= size_t(total))
                out << pair;
        }
    return out;
}

double pairError(const PairTruth& pair, const std::vector<Camera>& cameras)
{
    const Camera& a = cameras[size_t(pair.from)];
    const Camera& b = cameras[size_t(pair.to)];
    if (!a.known || !b.known)
        return -1.0;
    std::vector<double> misses;
    for (size_t i = 0; i < pair.points.size(); ++i) {
        QPointF q;
        // A sample that cannot be carried counts as a huge miss instead of being dropped, so a
        // badly turned camera cannot improve its score by losing points.
        misses.push_back(carry(a, b, pair.points[i], &q)
                             ? std::hypot(q.x() - pair.truth[i].x(), q.y() - pair.truth[i].y())
                             : 1e9);
    }
    return percentile90(misses);
}

std::vector<Camera> engineCameras(const CStitchOptions* job, const QHash<QString, int>& viewOfFile, int views,
                                  int width, int height, const QStringList& leftOut)
{
    std::vector<Camera> cameras(size_t(std::max(views, 0)));
    const CStitchMatrix& grid = job->m_Matrix;
    for (int r = 0; r < grid.m_lRows; ++r)
        for (int c = 0; c < grid.m_lCols; ++c) {
            const CStitchElement* e = grid.GetElement(c, r);
            if (!e)
                continue;
            const auto found = viewOfFile.constFind(e->m_Pyramid.m_strName);
            if (found == viewOfFile.constEnd() || found.value() < 0 || found.value() >= views)
                continue;
            Camera& camera = cameras[size_t(found.value())];
            camera.known = true;
            camera.fx = camera.fy = job->m_dFocalLength;
            camera.cx = (width - 1) * 0.5;
            camera.cy = (height - 1) * 0.5;
            camera.zSign = -1;
            camera.bottomUp = height;
            std::copy(e->m_Transform.m_Matrix, e->m_Transform.m_Matrix + 9, camera.R);
        }
    // Done after the grid loop, so that being left out overrides a camera the grid supplied.
    for (const QString& path : leftOut)
        if (viewOfFile.contains(path))
            cameras[size_t(viewOfFile.value(path))].known = false;
    return cameras;
}

} // namespace HandHeld
