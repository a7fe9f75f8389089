/*
 * Gives the images of a grid a common orientation by chaining the pairwise transforms stored on
 * the elements into one m_Transform each, which takes an image's rays into the panorama's frame.
 * Run picks the row, column or tile routine from the grid style, while PanoramaRun handles a
 * closed ring and also searches for the focal length that closes it. Each route chains first;
 * unless the method is telephoto, the row, column and tile routes then estimate a common axis and
 * left-multiply by a levelling rotation, as the ring does too. That last step turns the images
 * together, so their relative turns survive. The routines share the options object: its grid,
 * method and focal length are read and partly rewritten in place.
 */
#include "stitch/geometry/CCoordinate.h"

#include "stitch/geometry/CStitchTransform.h"
#include "stitch/job/CProcessingList.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/motion/CMotionEstimation.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Normalises v; a zero vector stays zero and gives false.
bool Unit(double* v)
{
    const double length = std::sqrt(Dot(v, v));
    // Written as a negated test so that a NaN length is refused as well; v is then left undivided.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

// The matrix is row-major and multiplies column vectors, so column c is the image's own axis c
// expressed in the common frame.
void Column(const CStitchTransform& T, int c, double* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = T.m_Matrix[3 * r + c];
}

// The left corner rays of an image of full size w x h: upper (rows grow
// upwards) and lower.
void LeftCorners(const CStitchElement* e, double f, double* upper, double* lower)
{
    // Measured between pixel centres: a width of 5 puts the left column at x = -2 and the right
    // one at +2. The camera looks along -z, hence the -f below.
    const double w = e->m_Pyramid.m_lWidth, h = e->m_Pyramid.m_lHeight;
    upper[0] = lower[0] = (1.0 - w) / 2.0;
    upper[1] = (h - 1.0) / 2.0;
    lower[1] = (1.0 - h) / 2.0;
    upper[2] = lower[2] = -f;
}

} // namespace

STITCHLENS CCoordinate::Lens() const
{
    // The method's number is used directly as the lens number, so the two enumerations have to
    // stay in step.
    return STITCHLENS(int(m_pOptions->m_Method));
}

int CCoordinate::Run()
{
    // A ring's rotations come from PanoramaRun, which closes it.
    const tagStitchStyle style = m_pOptions->m_Matrix.m_Style;
    // A style not named here leaves the transforms untouched and still returns 0.
    if (style == StitchStyleHorizontal)
        CoordinateLandscape();
    else if (style == StitchStyleVertical)
        CoordinateSkyscraper();
    else if (style == StitchStyleTile)
        CoordinateWideangle();
    return 0;
}

// Entries of a rotation lie in -1 .. 1, but rounding in long products can carry them slightly
// outside. For a telephoto lens only the upper left 2 x 2 block is held to that range. The clamp
// works entry by entry and does not make the matrix orthogonal again.
void CCoordinate::VerifyTransform(CStitchTransform* T, STITCHLENS lens)
{
    static const int always[] = {0, 1, 3, 4};
    for (int i : always)
        T->m_Matrix[i] = std::clamp(T->m_Matrix[i], -1.0, 1.0);
    if (lens != StitchLensTelephoto)
        for (int i : {2, 5, 6, 7, 8})
            T->m_Matrix[i] = std::clamp(T->m_Matrix[i], -1.0, 1.0);
}

bool CCoordinate::UOM2AxisAngle(const double* m, double* axis, double* angle)
{
    // The trace of a rotation is 1 + 2 cos(angle). The test below is negated so that a NaN also
    // counts as no rotation.
    const double c = (m[0] + m[4] + m[8] - 1.0) / 2.0;
    if (!(std::fabs(c) - 1.0 <= 1e-8))
        return false;
    // At no turn and at a half turn the sine is zero, so the axis cannot be found by the division
    // further down. Both cases report the x axis with angle 0.
    if (std::fabs(c - 1.0) <= 1e-8 || std::fabs(c + 1.0) <= 1e-8) {
        axis[0] = 1.0;
        axis[1] = axis[2] = 0.0;
        *angle = 0.0;
        return true;
    }
    // The off-diagonal differences equal 2 sin(angle) times the axis components, with the signs
    // AxisAngle2UOM uses. An angle above 45 degrees is handed back as 0, though its axis is still
    // valid.
    const double a = std::acos(std::clamp(c, -1.0, 1.0));
    const double s = 2.0 * std::sin(a);
    axis[0] = (m[7] - m[5]) / s;
    axis[1] = (m[2] - m[6]) / s;
    axis[2] = (m[3] - m[1]) / s;
    Unit(axis);
    *angle = a > M_PI / 4.0 ? 0.0 : a;
    return true;
}

// Builds the row-major matrix from Rodrigues' formula. The caller's axis is normalised in place. A
// turn about y puts sin(angle) in m[2], the entry the ring code reads.
void CCoordinate::AxisAngle2UOM(double* axis, double* m, double angle)
{
    Unit(axis);
    const double x = axis[0], y = axis[1], z = axis[2];
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    m[0] = c + t * x * x;
    m[1] = t * x * y - s * z;
    m[2] = t * x * z + s * y;
    m[3] = t * x * y + s * z;
    m[4] = c + t * y * y;
    m[5] = t * y * z - s * x;
    m[6] = t * x * z - s * y;
    m[7] = t * y * z + s * x;
    m[8] = c + t * z * z;
}

void CCoordinate::CrossProduct(const double* a, const double* b, double* out)
{
    // Worked out in a local first, so out may be the same array as a or b.
    const double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    std::copy(r, r + 3, out);
}

void CCoordinate::Evaluate2DArray(double out[3][3], const double* c0, const double* c1, const double* c2)
{
    for (int r = 0; r < 3; ++r) {
        out[r][0] = c0[r];
        out[r][1] = c1[r];
        out[r][2] = c2[r];
    }
}

void CCoordinate::VectorInverse(double* v)
{
    for (int i = 0; i < 3; ++i)
        v[i] = -v[i];
}

// Multiplies the right transforms along row 0 and returns entry 2 of the product, which for a turn
// about y is the sine of the whole turn. It is 0 when the row comes back to its start; empty cells
// are skipped.
double CCoordinate::WrapPanorama() const
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    CStitchTransform M;
    M.Identity();
    for (int c = 0; c < grid.m_lCols; ++c)
        if (const CStitchElement* e = grid.GetElement(c, 0))
            M = M.Multiple(&e->m_RightTransform);
    return M.m_Matrix[2];
}

// Builds a frame whose rows are the new x, y and z axes: up becomes y, and the ray a lands at x =
// 0 with negative z, straight ahead. For up = (0, 1, 0) and a = (0, 0, -1) the result is the
// identity. up must have unit length, as it is copied unnormalised, and a must not be parallel to
// it.
void CCoordinate::DeriveZ_Landscape(const double* up, const double* a, CStitchTransform* out)
{
    double c[3], d[3];
    CrossProduct(a, up, c);
    CMotionEstimation::Normalize(c);
    CrossProduct(c, up, d);
    CMotionEstimation::Normalize(d);
    for (int i = 0; i < 3; ++i) {
        out->m_Matrix[i] = c[i];
        out->m_Matrix[3 + i] = up[i];
        out->m_Matrix[6 + i] = d[i];
    }
}

// Here x is kept as the first axis, and y is the reverse of m's part perpendicular to x. The
// direction m therefore lands at z = 0 with negative y. x must be a unit vector, or the
// subtraction would not remove m's share along it.
void CCoordinate::DeriveZ_Skyscraper(const double* x, const double* m, CStitchTransform* out)
{
    const double xm = Dot(x, m);
    double y[3] = {xm * x[0] - m[0], xm * x[1] - m[1], xm * x[2] - m[2]};
    CMotionEstimation::Normalize(y);
    double z[3];
    CrossProduct(x, y, z);
    for (int i = 0; i < 3; ++i) {
        out->m_Matrix[i] = x[i];
        out->m_Matrix[3 + i] = y[i];
        out->m_Matrix[6 + i] = z[i];
    }
}

// Leaves image 0 at the identity and image k at R_0 R_1 .. R_(k-1). With three images, G_2 is
// first R_1 and becomes R_0 R_1 when k reaches 1. An image after a gap ends up with the transform
// of the last image before the gap.
void CCoordinate::ChainRow()
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    const int n = grid.m_lCols;
    // From the last image backwards: G_k = R_(k-1), then every later
    // G_j = G_k G_j, so each product is formed once per pair.
    for (int k = n - 1; k >= 0; --k) {
        CStitchElement* e = grid.GetElement(k, 0);
        if (!e)
            continue;
        if (k == 0) {
            e->m_Transform.Identity();
            continue;
        }
        const CStitchElement* left = grid.GetElement(k - 1, 0);
        if (!left) {
            e->m_Transform.Identity();
            continue;
        }
        e->m_Transform = left->m_RightTransform;
        for (int j = k + 1; j < n; ++j)
            if (CStitchElement* later = grid.GetElement(j, 0))
                later->m_Transform = e->m_Transform.Multiple(&later->m_Transform);
    }
}

void CCoordinate::CoordinateLandscape()
{
    CStitchMatrix& grid = m_pOptions->m_Matrix;
    const int n = grid.m_lCols;
    ChainRow();
    if (m_pOptions->m_Method == StitchMethodTelephoto || n < 2)
        return; // a single image keeps the identity

    // Sum of the outer products of the unit turning axes. The angle is not used, so a small turn
    // weighs as much as a large one, and an axis and its reverse contribute the same.
    double S[3][3] = {};
    for (int k = 1; k < n; ++k) {
        CStitchElement* e = grid.GetElement(k, 0);
        if (!e)
            continue;
        VerifyTransform(&e->m_Transform, Lens());
        double a[3], angle;
        if (!UOM2AxisAngle(e->m_Transform.m_Matrix, a, &angle))
            continue;
        if (a[1] < 0.0)
            VectorInverse(a);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                S[r][c] += a[r] * a[c];
    }
    // The common turning axis: the dominant direction of the axes.
    double rowsA[4][4] = {}, rowsV[4][4] = {}, w[4] = {};
    // SVDcompute takes row pointers with indices from 1, so row 0 and column 0 of each array are
    // only padding.
    double* a[4] = {rowsA[0], rowsA[1], rowsA[2], rowsA[3]};
    double* v[4] = {rowsV[0], rowsV[1], rowsV[2], rowsV[3]};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r + 1][c + 1] = S[r][c];
    double up[3] = {0.0, 1.0, 0.0};
    // S is symmetric, so the columns of v are its principal directions, and the one with the
    // largest singular value is the axis most turns agree on. If the decomposition reports
    // failure, up stays the y axis.
    if (CMotionEstimation::SVDcompute(a, 3, 3, v, w)) {
        int pick = 3;
        if (w[1] > w[2] && w[1] > w[3])
            pick = 1;
        else if (w[2] > w[3])
            pick = 2;
        for (int r = 0; r < 3; ++r)
            up[r] = v[r + 1][pick];
    }
    if (up[1] < 0.0)
        VectorInverse(up);

    // Only the part of it that the middle image can turn about without
    // tilting its rows.
    if (const CStitchElement* mid = grid.GetElement(n / 2, 0)) {
        // Columns 1 and 2 are the middle image's y and z axes, so rebuilding up from them drops
        // its share along that image's x axis. The result is shorter than a unit vector and is
        // normalised again below.
        double c1[3], c2[3];
        Column(mid->m_Transform, 1, c1);
        Column(mid->m_Transform, 2, c2);
        const double k1 = Dot(c1, up), k2 = Dot(c2, up);
        for (int r = 0; r < 3; ++r)
            up[r] = c1[r] * k1 + c2[r] * k2;
    }
    if (!Unit(up))
        up[0] = up[2] = 0.0, up[1] = 1.0;
    if (up[1] < 0.0)
        VectorInverse(up);
    // An axis more than about 45.6 degrees away from y (cosine under 0.7) is not believed, and the
    // plain y axis is used.
    if (up[1] < 0.7) {
        up[0] = up[2] = 0.0;
        up[1] = 1.0;
    }
    // K comes from the left, so it changes the common frame and not the turn from one image to the
    // next.
    CStitchTransform K;
    CompensateRotationLandscape(up, &K);
    for (int k = 0; k < n; ++k)
        if (CStitchElement* e = grid.GetElement(k, 0)) {
            e->m_Transform = K.Multiple(&e->m_Transform);
            VerifyTransform(&e->m_Transform, Lens());
        }
}

// Uses the first image's corner rays without applying its transform, which holds because ChainRow
// leaves that image at the identity. Both frames share the same up and differ only in which corner
// sits at x = 0. If the lower corner has positive x in the upper corner's frame, the upper one is
// further left and its frame is taken.
void CCoordinate::CompensateRotationLandscape(double* up, CStitchTransform* out) const
{
    const CStitchElement* first = m_pOptions->m_Matrix.GetElement(0, 0);
    double a1[3] = {0.0, 0.0, -1.0}, a2[3] = {0.0, 0.0, -1.0};
    if (first)
        LeftCorners(first, m_pOptions->m_dFocalLength, a1, a2);
    CStitchTransform frame1, frame2;
    DeriveZ_Landscape(up, a1, &frame1);
    DeriveZ_Landscape(up, a2, &frame2);
    // The corner further left decides where the panorama starts.
    *out = Dot(a2, frame1.m_Matrix) > 0.0 ? frame1 : frame2;
}

void CCoordinate::CoordinateSkyscraper()
{
    CStitchMatrix& grid = m_pOptions->m_Matrix;
    const int n = grid.m_lRows;
    // The same backward chaining as ChainRow, down column 0 with the lower transforms; an image
    // with nothing above it starts from the identity.
    for (int r = n - 1; r >= 0; --r) {
        CStitchElement* e = grid.GetElement(0, r);
        if (!e)
            continue;
        const CStitchElement* upper = r > 0 ? grid.GetElement(0, r - 1) : nullptr;
        if (!upper) {
            e->m_Transform.Identity();
            continue;
        }
        e->m_Transform = upper->m_LowerTransform;
        for (int j = r + 1; j < n; ++j)
            if (CStitchElement* later = grid.GetElement(0, j))
                later->m_Transform = e->m_Transform.Multiple(&later->m_Transform);
    }
    if (m_pOptions->m_Method == StitchMethodTelephoto || n < 2)
        return;

    // The common x axis is the mean of the images' own x axes. Images whose x axis points away
    // from the first one's are left out, so that they cannot cancel the sum.
    double x[3] = {0.0, 0.0, 0.0};
    for (int r = 0; r < n; ++r) {
        CStitchElement* e = grid.GetElement(0, r);
        if (!e)
            continue;
        VerifyTransform(&e->m_Transform, Lens());
        if (e->m_Transform.m_Matrix[0] > 0.0)
            for (int i = 0; i < 3; ++i)
                x[i] += e->m_Transform.m_Matrix[3 * i];
    }
    if (!Unit(x))
        x[0] = 1.0, x[1] = x[2] = 0.0;
    CStitchTransform frame;
    CompensateRotationSkyscraper(x, &frame);
    for (int r = 0; r < n; ++r)
        if (CStitchElement* e = grid.GetElement(0, r))
            e->m_Transform = frame.Multiple(&e->m_Transform);
    // Must follow the loop above, because CompensateRotationLeft measures the transforms after the
    // frame has been applied.
    CStitchTransform lift;
    CompensateRotationLeft(&lift);
    for (int r = 0; r < n; ++r)
        if (CStitchElement* e = grid.GetElement(0, r)) {
            e->m_Transform = lift.Multiple(&e->m_Transform);
            VerifyTransform(&e->m_Transform, Lens());
        }
}

void CCoordinate::CompensateRotationSkyscraper(double* x, CStitchTransform* out) const
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    const double f = m_pOptions->m_dFocalLength;
    double a[3] = {0.0, 0.0, -1.0}, b[3] = {0.0, 0.0, -1.0};
    const CStitchElement* first = grid.GetElement(0, 0);
    const CStitchElement* last = nullptr;
    // The lowest filled cell of the column, since the bottom cells may be empty.
    for (int r = grid.m_lRows - 1; r >= 0 && !last; --r)
        last = grid.GetElement(0, r);
    if (first) {
        double upper[3];
        LeftCorners(first, f, upper, a);
        CMotionEstimation::Normalize(a);
    }
    if (last) {
        double upper[3], lower[3];
        LeftCorners(last, f, upper, lower);
        // The last image's corner needs its transform to reach the common frame; the first image's
        // is already there, being at the identity.
        last->m_Transform.MultipleVector(upper, b);
        CMotionEstimation::Normalize(b);
    }
    // Both rays have unit length by now, so their sum points along the bisector whatever the two
    // image sizes are.
    const double m[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    DeriveZ_Skyscraper(x, m, out);
}

// Finds the smallest sine, about the x axis, of the left corner rays and builds a turn about x
// from it. For lowest = -0.6, c is 0.8 and a ray with (y, z) = (-0.6, 0.8) goes to (0, 1). As
// lowest starts at 0, the result is the identity when no ray has a negative y. The first image's
// size serves for the whole column.
void CCoordinate::CompensateRotationLeft(CStitchTransform* out) const
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    double lowest = 0.0;
    if (const CStitchElement* first = grid.GetElement(0, 0)) {
        double top[3], bottom[3];
        LeftCorners(first, m_pOptions->m_dFocalLength, top, bottom);
        for (int r = 0; r < grid.m_lRows; ++r) {
            const CStitchElement* e = grid.GetElement(0, r);
            if (!e)
                continue;
            for (const double* ray : {top, bottom}) {
                double g[3];
                e->m_Transform.MultipleVector(ray, g);
                // Length without the x part, so the ratio is the sine of the ray's angle about the
                // x axis and does not depend on how far left the corner lies.
                const double rho = std::sqrt(g[1] * g[1] + g[2] * g[2]);
                if (rho > 0.0)
                    lowest = std::min(lowest, g[1] / rho);
            }
        }
    }
    const double c = std::sqrt(1.0 - lowest * lowest);
    const double m[9] = {1.0, 0.0, 0.0, 0.0, c, -lowest, 0.0, lowest, c};
    std::copy(m, m + 9, out->m_Matrix);
}

void CCoordinate::CoordinateWideangle()
{
    CStitchMatrix& grid = m_pOptions->m_Matrix;
    const int cols = grid.m_lCols, rows = grid.m_lRows;
    if (cols <= 0 || rows <= 0)
        return;
    CProcessingList list(cols * rows);
    grid.GetProcessingList(&list);
    for (int i = 0; i < list.Count(); ++i) {
        int c, r;
        list.Get(i, &c, &r);
        CStitchElement* e = grid.GetElement(c, r);
        e->m_Transform.Identity();
        e->m_dRightError = 0.0;
    }
    // The first listed image stays at the identity as the anchor. The others build on their left
    // neighbour or, failing that, the upper one, so the list has to name that neighbour earlier;
    // an image with neither keeps the identity.
    for (int i = 1; i < list.Count(); ++i) {
        int c, r;
        list.Get(i, &c, &r);
        CStitchElement* e = grid.GetElement(c, r);
        if (const CStitchElement* left = grid.GetElement(c - 1, r))
            e->m_Transform = left->m_Transform.Multiple(&left->m_RightTransform);
        else if (const CStitchElement* upper = grid.GetElement(c, r - 1))
            e->m_Transform = upper->m_Transform.Multiple(&upper->m_LowerTransform);
    }
    if (m_pOptions->m_Method == StitchMethodTelephoto)
        return;
    // The chain uses one neighbour per image, so the remaining pairs may disagree with it.
    // Repeated averaging spreads that disagreement over the grid.
    for (int pass = 0; pass < 50; ++pass)
        RelaxationWideAngle(&list);

    // Mean of the images' y axes, leaving out images that stand upside down relative to the
    // anchor.
    double up[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < list.Count(); ++i) {
        int c, r;
        list.Get(i, &c, &r);
        const CStitchTransform& G = grid.GetElement(c, r)->m_Transform;
        if (G.m_Matrix[4] > 0.0)
            for (int k = 0; k < 3; ++k)
                up[k] += G.m_Matrix[3 * k + 1];
    }
    if (!Unit(up))
        up[1] = 1.0;
    CStitchTransform F;
    CompensateRotationWideAngle(up, &F);
    for (int i = 0; i < list.Count(); ++i) {
        int c, r;
        list.Get(i, &c, &r);
        CStitchElement* e = grid.GetElement(c, r);
        e->m_Transform = F.Multiple(&e->m_Transform);
        VerifyTransform(&e->m_Transform, Lens());
    }
}

// One pass that replaces each image's transform by the average of what its listed neighbours
// predict. Updates are made in place, so images later in the list already use the new values.
// Index 0 is skipped to keep the anchor fixed.
void CCoordinate::RelaxationWideAngle(CProcessingList* list)
{
    CStitchMatrix& grid = m_pOptions->m_Matrix;
    for (int i = 1; i < list->Count(); ++i) {
        int c, r;
        list->Get(i, &c, &r);
        CStitchElement* e = grid.GetElement(c, r);
        CStitchTransform sum;
        sum.Initial();
        int terms = 0;
        auto add = [&](const CStitchTransform& estimate) {
            sum = sum.Add(&estimate);
            ++terms;
        };
        auto listed = [&](int col, int row) {
            return list->IsInList(col, row) ? grid.GetElement(col, row) : nullptr;
        };
        if (const CStitchElement* left = listed(c - 1, r))
            add(left->m_Transform.Multiple(&left->m_RightTransform));
        if (const CStitchElement* upper = listed(c, r - 1))
            add(upper->m_Transform.Multiple(&upper->m_LowerTransform));
        // The pair's transform is stored on this image and leads to the neighbour: G_right = G R.
        // Solving for G needs the inverse of R, which for a rotation is its transpose. The lower
        // neighbour is handled the same way.
        if (const CStitchElement* right = listed(c + 1, r)) {
            CStitchTransform back;
            e->m_RightTransform.Transpose(&back);
            add(right->m_Transform.Multiple(&back));
        }
        if (const CStitchElement* lower = listed(c, r + 1)) {
            CStitchTransform back;
            e->m_LowerTransform.Transpose(&back);
            add(lower->m_Transform.Multiple(&back));
        }
        if (terms == 0)
            continue; // nothing to average: keep the chained value
        // The sum is not divided by the number of terms, which serves only to detect an image
        // without listed neighbours.
        sum.Normalize();
        e->m_Transform = sum;
    }
}

// Looks through column 0 for the corner furthest left and builds the frame that starts there. The
// first image found supplies the size for the whole column; with column 0 empty the result is the
// identity.
void CCoordinate::CompensateRotationWideAngle(double* up, CStitchTransform* out) const
{
    const CStitchMatrix& grid = m_pOptions->m_Matrix;
    out->Identity();
    const CStitchElement* sized = nullptr;
    for (int r = 0; r < grid.m_lRows && !sized; ++r)
        sized = grid.GetElement(0, r);
    if (!sized)
        return;
    double a1[3], a2[3];
    LeftCorners(sized, m_pOptions->m_dFocalLength, a1, a2);
    for (int r = 0; r < grid.m_lRows; ++r) {
        const CStitchElement* e = grid.GetElement(0, r);
        if (!e)
            continue;
        for (const double* a : {a1, a2}) {
            double g[3];
            e->m_Transform.MultipleVector(a, g);
            // A negative x in the frame found so far means the ray lies left of the present start,
            // so the frame is rebuilt with that ray at x = 0. With the identity and g = (-0.3, 0,
            // -1) the product is -0.3, and the new x axis runs along (1, 0, -0.3).
            if (Dot(out->m_Matrix, g) < 0.0)
                DeriveZ_Landscape(up, g, out);
        }
    }
}

// Closes a ring in row 0, then levels it. The closing axis and angle are written only on success;
// an error from the motion estimation leaves the focal length at the value being tried.
int CCoordinate::PanoramaRun(double* closingAxis, double* closingAngle, int layer)
{
    CStitchMatrix& grid = m_pOptions->m_Matrix;
    const int n = grid.m_lCols;
    auto ringSine = [&]() {
        CStitchTransform M;
        M.Identity();
        for (int c = 0; c < n; ++c)
            if (const CStitchElement* e = grid.GetElement(c, 0))
                M = M.Multiple(&e->m_RightTransform);
        return M.m_Matrix[2];
    };
    const double s = ringSine();
    const double f0 = m_pOptions->m_dFocalLength;
    // A full turn is 2 pi, so an error of asin(s) calls for a focal change of roughly asin(s) / (2
    // pi). Dividing by pi gives a bracket about twice that wide. For s = 0.1 and f0 = 1000, bend
    // is 0.032 and the search runs from 968 to 1000.
    const double bend = std::asin(std::clamp(s, -1.0, 1.0)) / M_PI;
    // lo is the end where the ring falls short of closing (s <= 0), hi the
    // end where it overlaps itself (s > 0); the other end lies f0 |asin(s)|
    // / pi further on, on the side that turns the sign.
    double lo = s > 0.0 ? f0 * (1.0 - bend) : f0;
    double hi = s > 0.0 ? f0 : f0 * (1.0 - bend);
    // Turns that already close the ring (the set's fit made every pair's
    // from one turn per photo) are kept as they are: estimated again from
    // each pair's twins alone, rounded to whole pixels of the layer, they
    // would lose what the fit of all the twins at once found.
    const bool closed = std::abs(s) * f0 < kClosedRing;
    // Bisection on the sign of the ring's sine. Twenty halvings shrink a bracket of 32 pixels to
    // about 0.00003.
    for (int pass = 0; pass < 20 && !closed; ++pass) {
        const double focal = (lo + hi) / 2.0;
        // Has to be set before the estimation runs, which works from the same options; ringSine
        // then reads the right transforms anew.
        m_pOptions->m_dFocalLength = focal;
        const int code = CMotionEstimation(m_pOptions).Run(layer);
        if (code != 0)
            return code;
        if (ringSine() > 0.0)
            hi = focal;
        else
            lo = focal;
    }
    if (!closed)
        m_pOptions->m_dFocalLength = (lo + hi) / 2.0;

    ChainRow();
    const CStitchElement* last = grid.GetElement(n - 1, 0);
    if (!last)
        return StitchGridOrTempDir;
    // The first image is at the identity, so this product is the turn once around the ring. Its
    // transpose is the rotation that would undo what is left over.
    CStitchTransform T, around = last->m_Transform.Multiple(&last->m_RightTransform);
    around.Transpose(&T);
    VerifyTransform(&T, Lens());
    double axis[3], angle;
    if (!UOM2AxisAngle(T.m_Matrix, axis, &angle))
        return StitchGridOrTempDir;

    double up[3] = {0.0, 0.0, 0.0};
    for (int c = 0; c < n; ++c)
        if (const CStitchElement* e = grid.GetElement(c, 0))
            if (e->m_Transform.m_Matrix[4] > 0.0)
                for (int k = 0; k < 3; ++k)
                    up[k] += e->m_Transform.m_Matrix[3 * k + 1];
    if (!Unit(up))
        up[1] = 1.0;
    CStitchTransform K;
    CompensateRotationLandscape(up, &K);
    for (int c = 0; c < n; ++c)
        if (CStitchElement* e = grid.GetElement(c, 0)) {
            e->m_Transform = K.Multiple(&e->m_Transform);
            VerifyTransform(&e->m_Transform, Lens());
        }
    // The axis was found in the frame before levelling, so it has to be turned by K like the
    // images. The angle is unaffected by a change of frame.
    K.MultipleVector(axis, closingAxis);
    *closingAngle = angle;
    return 0;
}
