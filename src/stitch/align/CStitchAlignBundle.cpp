#include "stitch/align/CStitchAlign.h"
#include "stitch/align/JoinedCells.h"

#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"
#include "stitch/motion/CMotionEstimation.h"
#include "stitch/threads/SimdKernel.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#ifdef STITCH_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace {

struct Mat3
{
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double operator()(int r, int c) const { return m[3 * r + c]; }
    double& operator()(int r, int c) { return m[3 * r + c]; }
};

Mat3 Mul(const Mat3& a, const Mat3& b)
{
    Mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c);
    return out;
}

Mat3 Transposed(const Mat3& a)
{
    Mat3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = a(c, r);
    return out;
}

// The turn by the rotation vector w (Rodrigues).
Mat3 Turn(const double* w)
{
    const double angle = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    Mat3 out;
    if (angle < 1e-15)
        return out;
    const double k[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    out(0, 0) = c + t * k[0] * k[0], out(0, 1) = t * k[0] * k[1] - s * k[2], out(0, 2) = t * k[0] * k[2] + s * k[1];
    out(1, 0) = t * k[0] * k[1] + s * k[2], out(1, 1) = c + t * k[1] * k[1], out(1, 2) = t * k[1] * k[2] - s * k[0];
    out(2, 0) = t * k[0] * k[2] - s * k[1], out(2, 1) = t * k[1] * k[2] + s * k[0], out(2, 2) = c + t * k[2] * k[2];
    return out;
}

Mat3 FromTransform(const CStitchTransform& t)
{
    Mat3 out;
    std::copy(t.m_Matrix, t.m_Matrix + 9, out.m);
    return out;
}

// One neighbour pair in the fit: the elements' indices, the twins in
// full-size pixels (this element's point, then the neighbour's), and the
// elements' centres.
struct BundlePair
{
    NeighbourPair where;
    int a = 0, b = 0;
    std::vector<double> twins; // xa, ya, xb, yb per twin
    double cxA = 0, cyA = 0, cxB = 0, cyB = 0;
    bool used = true;
    // Placed on a layer above and carried down: its twins are spread under
    // the focal length given, and say nothing of it.
    bool carried = false;
};

// A lens's barrel or pincushion in the fit: a photo's point m (from its
// centre) is where the ideal ray's point m (1 + k |m|^2 / L^2) was drawn.
// k = 0 is the renderers' own model.
struct Lens
{
    double k = 0.0;
    double inverseSquare = 0.0; // 1 / L^2
};

// The ideal ray's point for a photo's point (x, y) from its centre.
void ToIdeal(const Lens& lens, double* x, double* y)
{
    const double grow = 1.0 + lens.k * (*x * *x + *y * *y) * lens.inverseSquare;
    *x *= grow, *y *= grow;
}

// Where the photo drew the ideal ray's point (x, y) from its centre: a few
// fixed-point steps suffice for the slight bends of real lenses. False
// where the bend folds the picture over.
bool ToPhoto(const Lens& lens, double* x, double* y)
{
    if (lens.k == 0.0)
        return true;
    double mx = *x, my = *y;
    for (int step = 0; step < 4; ++step) {
        const double grow = 1.0 + lens.k * (mx * mx + my * my) * lens.inverseSquare;
        if (!(grow > 0.1))
            return false;
        mx = *x / grow, my = *y / grow;
    }
    *x = mx, *y = my;
    return true;
}

// Where the neighbour's ray q lands in the element's photo, from its
// centre, under the relative turn, the focal length and the lens; false
// behind the element's camera.
bool Land(const Mat3& relative, double f, const Lens& lens, const double* q, double* x, double* y)
{
    const double wx = relative(0, 0) * q[0] + relative(0, 1) * q[1] + relative(0, 2) * q[2];
    const double wy = relative(1, 0) * q[0] + relative(1, 1) * q[1] + relative(1, 2) * q[2];
    const double wz = relative(2, 0) * q[0] + relative(2, 1) * q[1] + relative(2, 2) * q[2];
    if (!(wz < 0.0))
        return false;
    *x = wx / wz * -f, *y = wy / wz * -f;
    return ToPhoto(lens, x, y);
}

// Where the neighbour's point lands in the element under the global turns
// and the focal length; false behind the element's camera.
bool Project(const Mat3& relative, double f, const Lens& lens, const BundlePair& p, size_t k, double* u, double* v)
{
    const double* t = &p.twins[4 * k];
    double q[3] = {t[2] - p.cxB, t[3] - p.cyB, -f};
    ToIdeal(lens, &q[0], &q[1]);
    double ax, ay;
    if (!Land(relative, f, lens, q, &ax, &ay))
        return false;
    *u = ax + p.cxA;
    *v = ay + p.cyA;
    return true;
}

// The number of residuals of a pair's twins, two a twin.
size_t ResidualCount(const BundlePair& p)
{
    return p.twins.size() / 4 * 2;
}

// The residuals of one pair's twins under the global turns, two a twin.
void PairResiduals(const std::vector<Mat3>& turns, double f, const Lens& lens, const BundlePair& p, double* out)
{
    const Mat3 relative = Mul(Transposed(turns[size_t(p.a)]), turns[size_t(p.b)]);
    for (size_t k = 0; k < p.twins.size() / 4; ++k) {
        double u, v;
        if (Project(relative, f, lens, p, k, &u, &v)) {
            out[2 * k] = u - p.twins[4 * k];
            out[2 * k + 1] = v - p.twins[4 * k + 1];
        } else {
            out[2 * k] = 1e4;
            out[2 * k + 1] = 1e4;
        }
    }
}

// The residuals of every used pair's twins, two a twin.
void Residuals(const std::vector<Mat3>& turns, double f, const Lens& lens, const std::vector<BundlePair>& pairs,
               std::vector<double>* out)
{
    size_t total = 0;
    for (const BundlePair& p : pairs)
        total += p.used ? ResidualCount(p) : 0;
    out->resize(total);
    size_t at = 0;
    for (const BundlePair& p : pairs) {
        if (!p.used)
            continue;
        PairResiduals(turns, f, lens, p, out->data() + at);
        at += ResidualCount(p);
    }
}

// Row k of the Jacobian (n unknowns) weighed by w, its residual r: a
// row's zeros add nothing to any entry (none is ever -0), so only its
// other entries are visited.
void AddPairRowPlain(CStitchAlign::NormalShare& s, const double* row, double w, double r)
{
    double values[8];
    int nonzero[8];
    int entries = 0;
    for (int c = 0; c < s.count; ++c) {
        values[c] = row[s.columns[c]];
        if (values[c] != 0.0)
            nonzero[entries++] = c;
    }
    for (int i = 0; i < entries; ++i) {
        const int a = nonzero[i];
        s.along[a] += w * values[a] * r;
        for (int j = 0; j < entries; ++j) {
            const int b = nonzero[j];
            s.sums[a][b] += w * values[a] * values[b];
        }
    }
}

#ifdef STITCH_AVX2_KERNELS
// The same with the pair's eight columns in one register: a row of sums a
// register, each lane the same products in the same order. Rows with a
// zero among the columns (next to none) go the plain way.
__attribute__((target("avx512f"))) void AddPairRowsAvx512(CStitchAlign::NormalShare& s, const double* jac, size_t n,
                                                         const double* weights, const double* r0, size_t from,
                                                         size_t to)
{
    const __mmask8 used = __mmask8((1u << s.count) - 1);
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.columns));
    const __m512d zero = _mm512_setzero_pd();
    __m512d sums[8];
    for (int i = 0; i < 8; ++i)
        sums[i] = _mm512_loadu_pd(s.sums[i]);
    __m512d along = _mm512_loadu_pd(s.along);
    for (size_t k = from; k < to; ++k) {
        const double* row = jac + k * n;
        const __m512d values = _mm512_mask_i32gather_pd(zero, used, at, row, 8);
        // Not equal, or unordered: a not-a-number counts, as it does above.
        if (_mm512_mask_cmp_pd_mask(used, values, zero, _CMP_NEQ_UQ) != used) {
            for (int i = 0; i < 8; ++i)
                _mm512_storeu_pd(s.sums[i], sums[i]);
            _mm512_storeu_pd(s.along, along);
            AddPairRowPlain(s, row, weights[k / 2], r0[k]);
            for (int i = 0; i < 8; ++i)
                sums[i] = _mm512_loadu_pd(s.sums[i]);
            along = _mm512_loadu_pd(s.along);
            continue;
        }
        const __m512d weighed = _mm512_mul_pd(_mm512_set1_pd(weights[k / 2]), values);
        along = _mm512_add_pd(along, _mm512_mul_pd(weighed, _mm512_set1_pd(r0[k])));
        // Lanes past the pair's columns fill sums never read.
        for (int i = 0; i < 8; ++i) {
            const __m512d lane = _mm512_maskz_permutexvar_pd(0xFF, _mm512_set1_epi64(i), weighed);
            sums[i] = _mm512_add_pd(sums[i], _mm512_mul_pd(lane, values));
        }
    }
    for (int i = 0; i < 8; ++i)
        _mm512_storeu_pd(s.sums[i], sums[i]);
    _mm512_storeu_pd(s.along, along);
}
#endif

// The residuals' cost under Huber's rule, and each twin's weight in it
// where `weights` is given.
double HuberCost(const std::vector<double>& r, std::vector<double>* weights)
{
    constexpr double huber = CStitchAlign::kBundleHuber;
    double total = 0.0;
    if (weights)
        weights->assign(r.size() / 2, 1.0);
    for (size_t i = 0; i + 1 < r.size(); i += 2) {
        const double d = std::hypot(r[i], r[i + 1]);
        total += d <= huber ? d * d : huber * (2.0 * d - huber);
        if (weights)
            (*weights)[i / 2] = d <= huber ? 1.0 : huber / d;
    }
    return total;
}

// The cost of every used pair's twins under the global turns.
double TwinCost(const std::vector<Mat3>& turns, double f, const Lens& lens, const std::vector<BundlePair>& pairs)
{
    std::vector<double> r;
    Residuals(turns, f, lens, pairs, &r);
    return HuberCost(r, nullptr);
}

// How far each of a pair's twins lies from where the global turns put it,
// in full-size pixels; 1e9 where the turns put it behind the camera.
std::vector<double> TwinMisses(const std::vector<Mat3>& turns, double f, const BundlePair& p)
{
    const Mat3 relative = Mul(Transposed(turns[size_t(p.a)]), turns[size_t(p.b)]);
    std::vector<double> d;
    for (size_t k = 0; k < p.twins.size() / 4; ++k) {
        double u, v;
        d.push_back(Project(relative, f, Lens(), p, k, &u, &v) ? std::hypot(u - p.twins[4 * k], v - p.twins[4 * k + 1])
                                                                : 1e9);
    }
    return d;
}

// The median of TwinMisses; 0 without twins.
double PairMedian(const std::vector<Mat3>& turns, double f, const BundlePair& p)
{
    std::vector<double> d = TwinMisses(turns, f, p);
    if (d.empty())
        return 0.0;
    std::nth_element(d.begin(), d.begin() + long(d.size() / 2), d.end());
    return d[d.size() / 2];
}

// Twins on a grid of the neighbour's photo, `step` pixels apart, each
// with where the turns, focal length and lens put it in the element,
// wherever that lies inside the element's photo.
std::vector<double> SpreadOverOverlap(const Mat3& relative, double f, const Lens& lens, const BundlePair& p, int step)
{
    step = std::max(step, 1);
    const double widthA = 2.0 * p.cxA, heightA = 2.0 * p.cyA;
    const double widthB = 2.0 * p.cxB, heightB = 2.0 * p.cyB;
    BundlePair probe = p;
    probe.twins.assign(4, 0.0);
    std::vector<double> out;
    for (double y = step * 0.5; y <= heightB; y += step)
        for (double x = step * 0.5; x <= widthB; x += step) {
            probe.twins[2] = x, probe.twins[3] = y;
            double u, v;
            if (Project(relative, f, lens, probe, 0, &u, &v) && u >= 0.0 && v >= 0.0 && u <= widthA && v <= heightA)
                out.insert(out.end(), {u, v, x, y});
        }
    return out;
}

// The turn that carries the pair's own twins' rays, under the focal length
// and the lens, from the neighbour into the element most closely.
bool OwnRelative(const BundlePair& p, double f, const Lens& lens, Mat3* relative)
{
    const size_t count = p.twins.size() / 4;
    if (count < 3)
        return false;
    std::vector<double> a(count * 3), b(count * 3);
    for (size_t k = 0; k < count; ++k) {
        const double* t = &p.twins[4 * k];
        double* rayA = &a[3 * k];
        double* rayB = &b[3 * k];
        rayA[0] = t[0] - p.cxA, rayA[1] = t[1] - p.cyA, rayA[2] = -f;
        rayB[0] = t[2] - p.cxB, rayB[1] = t[3] - p.cyB, rayB[2] = -f;
        ToIdeal(lens, &rayA[0], &rayA[1]);
        ToIdeal(lens, &rayB[0], &rayB[1]);
        CMotionEstimation::Normalize(rayA);
        CMotionEstimation::Normalize(rayB);
    }
    CStitchTransform model;
    auto rows = [](std::vector<double>& v) { return reinterpret_cast<double(*)[3]>(v.data()); };
    if (!CMotionEstimation::SVDMotionEstimation(rows(a), rows(b), int(count), &model))
        return false;
    *relative = FromTransform(model);
    return true;
}

// Turns along a spanning tree of the used pairs, out from the elements
// already `reached`: G_b = G_a R, where relative(p, &R) gives the turn that
// carries b's rays into a's frame (a pair it gives none for is passed by).
template <typename Relative>
void ChainTurns(const std::vector<BundlePair>& pairs, std::vector<Mat3>* turns, std::vector<bool>* reached,
                Relative relative)
{
    std::vector<Mat3>& g = *turns;
    std::vector<bool>& in = *reached;
    for (bool grew = true; grew;) {
        grew = false;
        for (const BundlePair& p : pairs) {
            Mat3 r;
            if (!p.used || in[size_t(p.a)] == in[size_t(p.b)] || !relative(p, &r))
                continue;
            if (in[size_t(p.a)])
                g[size_t(p.b)] = Mul(g[size_t(p.a)], r);
            else
                g[size_t(p.a)] = Mul(g[size_t(p.b)], Transposed(r));
            in[size_t(p.a)] = in[size_t(p.b)] = true;
            grew = true;
        }
    }
}

using Band = CStitchAlign::Band;

// Where rays (x, y, -f) from the neighbour, under the lens, land on the
// element's layer `zoom` times smaller under the relative turn: u, v and
// whether they land at all (as Land). The dense search lands every sample
// for every trial turn, so this is its inner loop; the AVX2 lanes do the
// same operations in the same order, so the places come out the same.
struct Landing
{
    Mat3 turn;
    double f = 0.0, zoom = 1.0, cx = 0.0, cy = 0.0;
    Lens lens;
};

// The layers are powers of two smaller than the photos: a product by the
// inverse of such a zoom is exact and rounds as the quotient does, and
// saves a division per place. 0 where the zoom is no power of two.
double ExactInverse(double zoom)
{
    int exponent = 0;
    return std::frexp(zoom, &exponent) == 0.5 ? 1.0 / zoom : 0.0;
}

void LandRange(const Landing& l, const double* rx, const double* ry, size_t from, size_t to, double* u, double* v,
               unsigned char* ok)
{
    const double inverse = ExactInverse(l.zoom);
    for (size_t i = from; i < to; ++i) {
        const double q[3] = {rx[i], ry[i], -l.f};
        double x = 0.0, y = 0.0;
        ok[i] = Land(l.turn, l.f, l.lens, q, &x, &y);
        if (inverse != 0.0)
            u[i] = (x + l.cx) * inverse, v[i] = (y + l.cy) * inverse;
        else
            u[i] = (x + l.cx) / l.zoom, v[i] = (y + l.cy) / l.zoom;
    }
}

#ifdef STITCH_AVX2_KERNELS
__attribute__((target("avx2"))) void LandAvx2(const Landing& l, const double* rx, const double* ry, size_t n,
                                               double* u, double* v, unsigned char* ok)
{
    const Mat3& r = l.turn;
    const __m256d r00 = _mm256_set1_pd(r(0, 0)), r01 = _mm256_set1_pd(r(0, 1)), r02 = _mm256_set1_pd(r(0, 2));
    const __m256d r10 = _mm256_set1_pd(r(1, 0)), r11 = _mm256_set1_pd(r(1, 1)), r12 = _mm256_set1_pd(r(1, 2));
    const __m256d r20 = _mm256_set1_pd(r(2, 0)), r21 = _mm256_set1_pd(r(2, 1)), r22 = _mm256_set1_pd(r(2, 2));
    const __m256d minusF = _mm256_set1_pd(-l.f);
    const __m256d k = _mm256_set1_pd(l.lens.k), inverse = _mm256_set1_pd(l.lens.inverseSquare);
    const __m256d one = _mm256_set1_pd(1.0), fold = _mm256_set1_pd(0.1), zero = _mm256_setzero_pd();
    const __m256d cx = _mm256_set1_pd(l.cx), cy = _mm256_set1_pd(l.cy), zoom = _mm256_set1_pd(l.zoom);
    const double exact = ExactInverse(l.zoom);
    const bool power = exact != 0.0;
    const __m256d unzoom = _mm256_set1_pd(exact);
    const size_t whole = n & ~size_t(3);
    for (size_t i = 0; i < whole; i += 4) {
        const __m256d qx = _mm256_loadu_pd(rx + i), qy = _mm256_loadu_pd(ry + i);
        const __m256d wx = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(r00, qx), _mm256_mul_pd(r01, qy)),
                                         _mm256_mul_pd(r02, minusF));
        const __m256d wy = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(r10, qx), _mm256_mul_pd(r11, qy)),
                                         _mm256_mul_pd(r12, minusF));
        const __m256d wz = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(r20, qx), _mm256_mul_pd(r21, qy)),
                                         _mm256_mul_pd(r22, minusF));
        __m256d good = _mm256_cmp_pd(wz, zero, _CMP_LT_OQ);
        const __m256d x = _mm256_mul_pd(_mm256_div_pd(wx, wz), minusF);
        const __m256d y = _mm256_mul_pd(_mm256_div_pd(wy, wz), minusF);
        __m256d mx = x, my = y;
        if (l.lens.k != 0.0)
            for (int step = 0; step < 4; ++step) {
                const __m256d grow = _mm256_add_pd(
                    one, _mm256_mul_pd(_mm256_mul_pd(k, _mm256_add_pd(_mm256_mul_pd(mx, mx), _mm256_mul_pd(my, my))),
                                       inverse));
                good = _mm256_and_pd(good, _mm256_cmp_pd(grow, fold, _CMP_GT_OQ));
                mx = _mm256_div_pd(x, grow), my = _mm256_div_pd(y, grow);
            }
        if (power) {
            _mm256_storeu_pd(u + i, _mm256_mul_pd(_mm256_add_pd(mx, cx), unzoom));
            _mm256_storeu_pd(v + i, _mm256_mul_pd(_mm256_add_pd(my, cy), unzoom));
        } else {
            _mm256_storeu_pd(u + i, _mm256_div_pd(_mm256_add_pd(mx, cx), zoom));
            _mm256_storeu_pd(v + i, _mm256_div_pd(_mm256_add_pd(my, cy), zoom));
        }
        const int mask = _mm256_movemask_pd(good);
        for (int lane = 0; lane < 4; ++lane)
            ok[i + size_t(lane)] = (mask >> lane) & 1;
    }
    LandRange(l, rx, ry, whole, n, u, v, ok);
}
#endif

void LandAll(const Landing& l, const double* rx, const double* ry, size_t n, double* u, double* v, unsigned char* ok)
{
#ifdef STITCH_AVX2_KERNELS
    if (SimdHasAvx2()) {
        LandAvx2(l, rx, ry, n, u, v, ok);
        return;
    }
#endif
    LandRange(l, rx, ry, 0, n, u, v, ok);
}

using BandSums = CStitchAlign::BandSums;

BandSums SumAgreementRange(const Band& band, int margin, const double* u, const double* v, const unsigned char* ok,
                           const double* b, size_t from, size_t to, BandSums sums)
{
    for (size_t i = from; i < to; ++i) {
        double a;
        if (ok[i] && band.At(u[i], v[i], margin, &a))
            sums.Add(a, b[i]);
    }
    return sums;
}

#ifdef STITCH_AVX2_KERNELS
// Four samples' bilinear values at once, each lane as Band::At takes them
// (the float differences, then the double blend); the sums stay in sample
// order one by one.
__attribute__((target("avx2"))) BandSums SumAgreementAvx2(const Band& band, int margin, const double* u,
                                                          const double* v, const unsigned char* ok, const double* b,
                                                          size_t n)
{
    const __m256d low = _mm256_set1_pd(margin);
    const __m256d right = _mm256_set1_pd(band.width - 1 - margin), bottom = _mm256_set1_pd(band.height - 1 - margin);
    const __m128i width = _mm_set1_epi32(band.width), one = _mm_set1_epi32(1);
    const float* values = band.values.data();
    BandSums sums;
    const size_t whole = n & ~size_t(3);
    for (size_t i = 0; i < whole; i += 4) {
        const __m256d x = _mm256_loadu_pd(u + i), y = _mm256_loadu_pd(v + i);
        const __m256d inside = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(x, low, _CMP_GE_OQ), _mm256_cmp_pd(y, low, _CMP_GE_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(x, right, _CMP_LT_OQ), _mm256_cmp_pd(y, bottom, _CMP_LT_OQ)));
        const int landed = (ok[i] ? 1 : 0) | (ok[i + 1] ? 2 : 0) | (ok[i + 2] ? 4 : 0) | (ok[i + 3] ? 8 : 0);
        const int lanes = _mm256_movemask_pd(inside) & landed;
        if (!lanes)
            continue;
        // Lanes not used (outside, not landed, not a number) are read at
        // the band's first pixels (some lane is inside, so the band has two
        // rows and columns): their values are not used.
        const __m128i use = _mm_setr_epi32(lanes & 1 ? -1 : 0, lanes & 2 ? -1 : 0, lanes & 4 ? -1 : 0,
                                           lanes & 8 ? -1 : 0);
        const __m128i ix = _mm256_cvttpd_epi32(x), iy = _mm256_cvttpd_epi32(y);
        const __m256d fx = _mm256_sub_pd(x, _mm256_cvtepi32_pd(ix)), fy = _mm256_sub_pd(y, _mm256_cvtepi32_pd(iy));
        const __m128i at = _mm_and_si128(_mm_add_epi32(_mm_mullo_epi32(iy, width), ix), use);
        const __m128 p0 = _mm_i32gather_ps(values, at, 4), p1 = _mm_i32gather_ps(values, _mm_add_epi32(at, one), 4);
        const __m128i below = _mm_add_epi32(at, width);
        const __m128 p2 = _mm_i32gather_ps(values, below, 4);
        const __m128 p3 = _mm_i32gather_ps(values, _mm_add_epi32(below, one), 4);
        const __m256d upper =
            _mm256_add_pd(_mm256_cvtps_pd(p0), _mm256_mul_pd(_mm256_cvtps_pd(_mm_sub_ps(p1, p0)), fx));
        const __m256d lower =
            _mm256_add_pd(_mm256_cvtps_pd(p2), _mm256_mul_pd(_mm256_cvtps_pd(_mm_sub_ps(p3, p2)), fx));
        alignas(32) double a[4];
        _mm256_store_pd(a, _mm256_add_pd(upper, _mm256_mul_pd(_mm256_sub_pd(lower, upper), fy)));
        for (int lane = 0; lane < 4; ++lane)
            if (lanes >> lane & 1)
                sums.Add(a[lane], b[i + size_t(lane)]);
    }
    return SumAgreementRange(band, margin, u, v, ok, b, whole, n, sums);
}
#endif

// What a pair's search turns about. The element's own axes: across its
// view, and about its centre. The overlap's: across the ray to the
// overlap's middle, and about that ray. An overlap is a strip along one
// side of the photo, and turned about the photo's centre it slides about
// as far as it turns, so the search's steps, one axis at a time, stall on
// the ridge where a roll and a sideways turn make up for each other; about
// the overlap's middle each step moves the strip one way alone. Columns of
// blurred petals, placed by their whole overlaps, came 3 to 4 pixels off
// at the strip's far end about the photo's axes. Only the set's last
// placing searches about the overlap: the searches that judge a length
// or a set, or place a pair before the length is judged, go where the
// overlap agrees best under a length that may be wrong, and the freer
// steps find agreement there too (a column of blurred petals, six twins a
// pair and a length nearly twice the true one, found a place about the
// overlaps' middles and came back 10 pixels off; about the photos' axes
// it found none and was refused).
enum class SearchAxes { Photo, Overlap };

// The rotation vectors of one step about each axis of the search, in the
// element's frame: a layer pixel at the focal length across, and about
// the third axis a layer pixel at the photo's corner (Photo) or at the
// overlap's farthest sample (Overlap); `rayX`, `rayY` are the samples'
// rays, `relative` the pair's turn.
void SearchSteps(SearchAxes axes, const Mat3& relative, double f, double zoom, const BundlePair& p,
                 const std::vector<double>& rayX, const std::vector<double>& rayY, double steps[3][3])
{
    const double pixel = zoom / f, corner = zoom / std::hypot(p.cxA, p.cyA);
    const double photo[3][3] = {{pixel, 0.0, 0.0}, {0.0, pixel, 0.0}, {0.0, 0.0, corner}};
    std::copy(&photo[0][0], &photo[0][0] + 9, &steps[0][0]);
    if (axes == SearchAxes::Photo || rayX.empty())
        return;
    // The samples' rays as the element sees them, and their middle.
    std::vector<double> seen(rayX.size() * 3);
    double middle[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < rayX.size(); ++i) {
        const double q[3] = {rayX[i], rayY[i], -f};
        double* w = &seen[3 * i];
        for (int k = 0; k < 3; ++k)
            w[k] = relative(k, 0) * q[0] + relative(k, 1) * q[1] + relative(k, 2) * q[2];
        const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        for (int k = 0; k < 3; ++k)
            middle[k] += (w[k] /= length);
    }
    const double length = std::sqrt(middle[0] * middle[0] + middle[1] * middle[1] + middle[2] * middle[2]);
    if (!(length > 0.0))
        return;
    for (double& m : middle)
        m /= length;
    // Across: the axis square to the middle ray and the view's vertical,
    // then the one square to both; the rays look along -z, so the middle
    // ray is never vertical.
    const double across = std::hypot(middle[0], middle[2]);
    if (!(across > 1e-9))
        return;
    // The farthest sample from the middle ray: the one least along it.
    double least = 1.0;
    for (size_t i = 0; i < rayX.size(); ++i) {
        const double* w = &seen[3 * i];
        least = std::min(least, w[0] * middle[0] + w[1] * middle[1] + w[2] * middle[2]);
    }
    const double widest = std::acos(std::max(least, -1.0));
    const double e1[3] = {middle[2] / across, 0.0, -middle[0] / across};
    const double e2[3] = {middle[1] * e1[2] - middle[2] * e1[1], middle[2] * e1[0] - middle[0] * e1[2],
                          middle[0] * e1[1] - middle[1] * e1[0]};
    const double roll = widest > 0.0 ? zoom / (f * widest) : corner;
    for (int k = 0; k < 3; ++k)
        steps[0][k] = e1[k] * pixel, steps[1][k] = e2[k] * pixel, steps[2][k] = middle[k] * roll;
}

// How a pair's search weighs its overlap: as one, its two halves along
// its length alike (see kPolishHalfFloor), or as one without the samples
// where the two photos disagree at the start (see kBackgroundCut).
enum class SearchWeighs { Whole, Halves, Background };

// The samples whose bands agree where `relative` lands them: each band's
// value put in standard deviations from its mean over the landed samples,
// those whose two differ by more than kBackgroundCut are dropped, and so
// are those that do not land. False where too few are left to say.
bool KeepBackground(const CStitchAlign::Band& bandA, int margin, const double* u, const double* v,
                    const unsigned char* ok, std::vector<double>* rayX, std::vector<double>* rayY,
                    std::vector<double>* bandOf)
{
    const size_t count = bandOf->size();
    std::vector<double> a(count, 0.0);
    std::vector<char> in(count, 0);
    CStitchAlign::BandSums sums;
    for (size_t i = 0; i < count; ++i)
        if (ok[i] && bandA.At(u[i], v[i], margin, &a[i])) {
            in[i] = 1;
            sums.Add(a[i], (*bandOf)[i]);
        }
    if (sums.in < size_t(CStitchAlign::kMinimumSamples))
        return false;
    const double n = double(sums.in), meanA = sums.sa / n, meanB = sums.sb / n;
    const double varA = sums.saa / n - meanA * meanA, varB = sums.sbb / n - meanB * meanB;
    if (!(varA > 0.0 && varB > 0.0))
        return false;
    const double sdA = std::sqrt(varA), sdB = std::sqrt(varB);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (in[i] && std::abs((a[i] - meanA) / sdA - ((*bandOf)[i] - meanB) / sdB) <= CStitchAlign::kBackgroundCut) {
            (*rayX)[kept] = (*rayX)[i], (*rayY)[kept] = (*rayY)[i], (*bandOf)[kept] = (*bandOf)[i];
            ++kept;
        }
    rayX->resize(kept), rayY->resize(kept), bandOf->resize(kept);
    return kept >= size_t(CStitchAlign::kMinimumSamples);
}

// The samples' rays (with their bands) put in two halves along the longer
// side of the box they fill, each in its own order: the count in the
// first half.
size_t SplitHalves(std::vector<double>* rayX, std::vector<double>* rayY, std::vector<double>* bandOf)
{
    const auto [leftX, rightX] = std::minmax_element(rayX->begin(), rayX->end());
    const auto [topY, bottomY] = std::minmax_element(rayY->begin(), rayY->end());
    const bool alongX = *rightX - *leftX >= *bottomY - *topY;
    const std::vector<double>& along = alongX ? *rayX : *rayY;
    const double middle = alongX ? 0.5 * (*leftX + *rightX) : 0.5 * (*topY + *bottomY);
    std::vector<size_t> order(along.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto split = std::stable_partition(order.begin(), order.end(), [&](size_t i) { return along[i] < middle; });
    for (std::vector<double>* values : {rayX, rayY, bandOf}) {
        std::vector<double> sorted(values->size());
        for (size_t k = 0; k < order.size(); ++k)
            sorted[k] = (*values)[order[k]];
        values->swap(sorted);
    }
    return size_t(split - order.begin());
}

// Places away from a search's start whose agreement a caller wants too:
// each an offset in the search's steps (layer pixels along its axes),
// measured with the start's samples before the search moves.
struct Offsets
{
    std::vector<std::array<double, 3>> at;
    std::vector<double> agreement;
};

// The pair's relative turn moved to where the two bands, on a layer `zoom`
// times smaller than the photos, correlate best over the overlap under
// the lens: a pattern search over small turns about `axes`, in steps of
// `first` down to `last` layer pixels, at most `reach` away, the overlap
// weighed as `weighs` says. False where the overlap holds too few samples
// to say. `climbedOut`, where given, says whether the search ended on its
// rim agreeing kPolishClimb or more above where it started; `offsets`,
// where given, gets the agreement at each of its places.
bool DenseRelative(const Band& bandA, const Band& bandB, double zoom, double f, const Lens& lens, const BundlePair& p,
                   int margin, double first, double last, double reach, int every, SearchAxes axes,
                   SearchWeighs weighs, Mat3* relative, double* agreementOut = nullptr, bool* climbedOut = nullptr,
                   Offsets* offsets = nullptr)
{
    if (climbedOut)
        *climbedOut = false;
    // The neighbour's samples, every `every`-th pixel of the layer
    // away from its edges, that land inside the element now: each one's
    // ray under the lens, which no turn changes (its third part is -f),
    // and its band.
    std::vector<double> rayX, rayY, bandOf;
    const Landing landing{*relative, f, zoom, p.cxA, p.cyA, lens};
    for (int y = margin; y < bandB.height - margin; y += every)
        for (int x = margin; x < bandB.width - margin; x += every) {
            double rx = x * zoom - p.cxB, ry = y * zoom - p.cyB;
            ToIdeal(lens, &rx, &ry);
            double u, v, a;
            unsigned char ok;
            LandRange(landing, &rx, &ry, 0, 1, &u, &v, &ok);
            if (ok && bandA.At(u, v, margin, &a)) {
                rayX.push_back(rx);
                rayY.push_back(ry);
                bandOf.push_back(bandB.values[size_t(y) * size_t(bandB.width) + size_t(x)]);
            }
        }
    size_t count = rayX.size();
    if (count < size_t(CStitchAlign::kMinimumSamples))
        return false;
    // Below any correlation: too few samples land, or one band is flat.
    constexpr double kNone = -2.0;
    // A search's trial turns are judged side by side, each share of them
    // landing its samples in buffers of its own.
    struct Scratch
    {
        std::vector<double> u, v;
        std::vector<unsigned char> ok;
    };
    std::vector<Scratch> scratch(size_t(std::clamp(StitchThreads::Count(), 1, 6)));
    // The samples from..to correlated: kNone where under three quarters of
    // them land, or one band is flat there.
    auto correlate = [&](const Scratch& t, size_t from, size_t to) {
        const BandSums sums = CStitchAlign::SumBandAgreement(bandA, margin, t.u.data() + from, t.v.data() + from,
                                                             t.ok.data() + from, bandOf.data() + from, to - from);
        if (4 * sums.in < 3 * (to - from))
            return kNone;
        const double n = double(sums.in);
        const double sa = sums.sa, sb = sums.sb, sab = sums.sab, saa = sums.saa, sbb = sums.sbb;
        const double varA = saa / n - (sa / n) * (sa / n), varB = sbb / n - (sb / n) * (sb / n);
        return varA > 0.0 && varB > 0.0 ? (sab / n - (sa / n) * (sb / n)) / std::sqrt(varA * varB) : kNone;
    };
    // Where the halves weigh alike, the first `half` samples are one half
    // and the rest the other; 0 where the overlap is weighed whole, as it
    // is where a half holds too few samples to say.
    size_t half = weighs == SearchWeighs::Halves ? SplitHalves(&rayX, &rayY, &bandOf) : 0;
    const size_t fewest = size_t(CStitchAlign::kMinimumSamples) / 2;
    if (half < fewest || count - half < fewest)
        half = 0;
    auto land = [&](const Mat3& turn, Scratch& t) {
        if (t.u.size() < count)
            t.u.resize(count), t.v.resize(count), t.ok.resize(count);
        Landing l = landing;
        l.turn = turn;
        LandAll(l, rayX.data(), rayY.data(), count, t.u.data(), t.v.data(), t.ok.data());
    };
    auto halves = [&](const Scratch& t) { return std::make_pair(correlate(t, 0, half), correlate(t, half, count)); };
    // The measure of samples already landed for a turn.
    auto measure = [&](const Scratch& t) {
        if (half == 0)
            return correlate(t, 0, count);
        const auto [one, other] = halves(t);
        return one == kNone || other == kNone ? kNone : 0.5 * (one + other);
    };
    auto agreement = [&](const Mat3& turn, Scratch& t) {
        land(turn, t);
        return measure(t);
    };
    double steps[3][3];
    SearchSteps(axes, *relative, f, zoom, p, rayX, rayY, steps);
    auto turned = [&](const double* at) {
        double w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = at[0] * steps[0][k] + at[1] * steps[1][k] + at[2] * steps[2][k];
        return Mul(Turn(w), *relative);
    };
    double at[3] = {0.0, 0.0, 0.0};
    if (weighs == SearchWeighs::Background) {
        land(*relative, scratch[0]);
        const Scratch& t = scratch[0];
        if (!KeepBackground(bandA, margin, t.u.data(), t.v.data(), t.ok.data(), &rayX, &rayY, &bandOf))
            return false;
        count = rayX.size();
    }
    // The starting turn's samples, landed once, both decide whether the
    // halves are weighed and give the measure to beat.
    land(*relative, scratch[0]);
    if (half > 0) {
        const auto [one, other] = halves(scratch[0]);
        if (!(one >= CStitchAlign::kPolishHalfFloor && other >= CStitchAlign::kPolishHalfFloor))
            half = 0;
    }
    double best = measure(scratch[0]);
    if (best == kNone)
        return false;
    const double start = best;
    if (offsets) {
        const int n = int(offsets->at.size());
        offsets->agreement.assign(size_t(n), kNone);
        const int shares = std::min(n, int(scratch.size()));
        StitchThreads::For(shares, [&](int share) {
            for (int i = share; i < n; i += shares)
                offsets->agreement[size_t(i)] =
                    agreement(turned(offsets->at[size_t(i)].data()), scratch[size_t(share)]);
        });
    }
    for (double step = first; step >= last; step /= 2.0) {
        // The step back to where the last move came from is not tried: it
        // agreed less than here (the steps are halves, so it is that very
        // place).
        int cameAxis = -1;
        double cameSign = 0.0;
        for (int round = 0; round < 16; ++round) {
            // The trials, judged at once and then read in this order.
            int axes[6];
            double signs[6], values[6], trials[6][3];
            int n = 0;
            for (int axis = 0; axis < 3; ++axis)
                for (const double sign : {-1.0, 1.0}) {
                    if (axis == cameAxis && sign == -cameSign)
                        continue;
                    double* trial = trials[n];
                    trial[0] = at[0], trial[1] = at[1], trial[2] = at[2];
                    trial[axis] += sign * step;
                    if (std::max({std::abs(trial[0]), std::abs(trial[1]), std::abs(trial[2])}) > reach)
                        continue;
                    axes[n] = axis, signs[n] = sign, ++n;
                }
            const int shares = std::min(n, int(scratch.size()));
            StitchThreads::For(shares, [&](int share) {
                for (int i = share; i < n; i += shares)
                    values[i] = agreement(turned(trials[i]), scratch[size_t(share)]);
            });
            int bestAxis = -1;
            double bestSign = 0.0, bestValue = best;
            for (int i = 0; i < n; ++i)
                if (values[i] > bestValue)
                    bestValue = values[i], bestAxis = axes[i], bestSign = signs[i];
            if (bestAxis < 0)
                break;
            at[bestAxis] += bestSign * step;
            best = bestValue;
            cameAxis = bestAxis, cameSign = bestSign;
        }
    }
    if (agreementOut)
        *agreementOut = best;
    // A best place on the rim of the search is no peak: the pair's own
    // place is not near where its overlap agrees.
    if (std::max({std::abs(at[0]), std::abs(at[1]), std::abs(at[2])}) >= reach) {
        if (climbedOut)
            *climbedOut = best >= start + CStitchAlign::kPolishClimb;
        return false;
    }
    // Nor is one where the overlap as a whole agrees less than a cell of a
    // right registration does (a moved subject, a wrong neighbour).
    if (best < CStitchAlign::kCellAgreement)
        return false;
    *relative = turned(at);
    return true;
}

// Each used pair's correlation under the length and lens, turned from its
// own twins' place to where its band correlates most, on every `every`-th
// pixel; below any correlation where the pair could not be correlated.
std::vector<double> PairAgreements(const std::vector<Band>& bands, double zoom, double length, const Lens& lens,
                                   const std::vector<const BundlePair*>& judged, int every)
{
    using Align = CStitchAlign;
    std::vector<double> agreement(judged.size(), -2.0);
    StitchThreads::For(int(judged.size()), [&](int i) {
        const BundlePair& p = *judged[size_t(i)];
        Mat3 relative;
        if (OwnRelative(p, length, lens, &relative))
            DenseRelative(bands[size_t(p.a)], bands[size_t(p.b)], zoom, length, lens, p, Align::kDenseCoarse,
                          Align::kDenseFirstStep, Align::kDenseLastStep, Align::kDenseReach, every, SearchAxes::Photo,
                          SearchWeighs::Whole, &relative, &agreement[size_t(i)]);
    });
    return agreement;
}

std::vector<const BundlePair*> UsedPairs(const std::vector<BundlePair>& pairs)
{
    std::vector<const BundlePair*> used;
    for (const BundlePair& p : pairs)
        if (p.used)
            used.push_back(&p);
    return used;
}

// How much of the pairs' overlaps their correlations explain: the shares
// left unexplained (1 less the correlation) of the pairs with a say,
// multiplied, as a log with its sign turned (more is better); the least
// of their correlations to `lowest`.
double Explained(const std::vector<double>& agreement, const std::vector<bool>& say, double* lowest)
{
    // Identical overlaps would leave nothing unexplained; no real pair
    // agrees that closely, and the log must stay finite.
    constexpr double kUnexplainedFloor = 1e-4;
    double total = 0.0;
    *lowest = 1.0;
    for (size_t i = 0; i < agreement.size(); ++i)
        if (say[i]) {
            total -= std::log(std::max(1.0 - agreement[i], kUnexplainedFloor));
            *lowest = std::min(*lowest, agreement[i]);
        }
    return total;
}

// The focal length under which the pairs' whole overlaps agree best: at
// each length every pair is turned from its own twins' place to where its
// band correlates most, and the pairs' shares of the overlaps' pixels
// left unexplained (1 less the correlation) multiplied: a log summed. A
// pair that agrees closely tells the length by how that share doubles
// or halves, which a plain sum of correlations drowns in a loosely
// agreeing pair's slow drift (a column of petals in blur: the textured
// pair peaked at the true length, 0.993 against 0.987 at its twins' 35 %
// long one; the blurred pair rose from 0.80 to 0.83 toward twice the
// true length, and the sum followed it). The
// lengths are walked from `f` toward more agreement, kDenseFocalStride
// steps of kDenseFocalStep at a time and then one, at most
// kDenseFocalReach steps away, and the peak read off a parabola through
// its neighbours (after a second look on denser samples where it lies
// further than a step). A pair whose overlap correlates under kDenseFocalFloor
// at `f` (a subject moved across it) has no say. 0 where a pair's overlap
// cannot be correlated at `f`, or none has a say. `least`: the least a
// pair with a say correlates at the step nearest the peak. `shortest` and
// `longest` bound the lengths a flat peak is sought again over (see
// kDenseFocalFlat).
double DenseFocal(const std::vector<Band>& bands, double zoom, double f, const Lens& lens,
                  const std::vector<BundlePair>& pairs, double shortest, double longest, double* least)
{
    using Align = CStitchAlign;
    const std::vector<const BundlePair*> judged = UsedPairs(pairs);
    auto correlate = [&](int k, int every) {
        return PairAgreements(bands, zoom, f * std::pow(Align::kDenseFocalStep, k), lens, judged, every);
    };
    const std::vector<double> given = correlate(0, Align::kDenseFocalEvery);
    std::vector<bool> say(judged.size(), false);
    bool any = false;
    for (size_t i = 0; i < judged.size(); ++i) {
        if (given[i] < -1.0)
            return 0.0;
        say[i] = given[i] >= Align::kDenseFocalFloor;
        any = any || say[i];
    }
    if (!any)
        return 0.0;
    std::map<int, double> sums, leasts;
    int every = Align::kDenseFocalEvery;
    auto sum = [&](int k) {
        const auto known = sums.find(k);
        if (known != sums.end())
            return known->second;
        const std::vector<double> agreement =
            k == 0 && every == Align::kDenseFocalEvery ? given : correlate(k, every);
        return sums[k] = Explained(agreement, say, &leasts[k]);
    };
    // From `at`, `way` steps at a time while that explains more, at most
    // kDenseFocalReach steps from the length given (or between `lo` and
    // `hi` steps from it).
    auto climb = [&](int at, int way, int lo = -Align::kDenseFocalReach, int hi = Align::kDenseFocalReach) {
        while (at + way >= lo && at + way <= hi && sum(at + way) > sum(at))
            at += way;
        return at;
    };
    // The one of `from` and the lengths `lo`, `lo` + `stride`, ... `hi`
    // steps from the length given that explains most (`from` on a tie).
    auto bestOf = [&](int from, int lo, int hi, int stride) {
        int best = from;
        for (int j = lo; j <= hi; j += stride)
            if (sum(j) > sum(best))
                best = j;
        return best;
    };
    // Uphill in strides of kDenseFocalStride steps, then in steps, unless
    // the length given is a peak already.
    int k = 0;
    const bool peak = sum(1) <= sum(0) && sum(-1) <= sum(0);
    for (const int stride : {Align::kDenseFocalStride, 1}) {
        if (peak)
            break;
        const int way = sum(k + stride) > sum(k) ? stride : sum(k - stride) > sum(k) ? -stride : 0;
        if (way != 0)
            k = climb(k + way, way);
    }
    // A pair that agrees poorly even at the peak walked to says the walk
    // may have stopped on a ledge of a flat stretch (see kDenseFocalScan):
    // the lengths an octave to either side are read a stride apart, and
    // the walk goes on uphill from the best.
    sum(k);
    if (leasts[k] < Align::kCellAgreement) {
        const int best = bestOf(k, -Align::kDenseFocalScan, Align::kDenseFocalScan, Align::kDenseFocalStride);
        k = climb(climb(best, 1), -1);
    }
    // A peak that half an octave to either side explains within
    // kDenseFocalFlat of is no peak the overlaps tell: every length from
    // `shortest` to `longest` is read a stride apart, and the walk goes on
    // from the best where it explains more.
    if (sum(k) - std::max(sum(k - Align::kDenseFocalPeakSteps), sum(k + Align::kDenseFocalPeakSteps))
        < Align::kDenseFocalFlat) {
        const double step = std::log(Align::kDenseFocalStep);
        const int lo = int(std::ceil(std::log(shortest / f) / step)), hi = int(std::floor(std::log(longest / f) / step));
        const int best = bestOf(k, lo, hi, Align::kDenseFocalStride);
        if (best != k)
            k = climb(climb(best, 1, lo, hi), -1, lo, hi);
    }
    // A peak more than a step from the length given is read again on
    // every kDenseEvery-th pixel, kDenseFocalRefine steps to either side:
    // the sparse samples' sums wander by a few thousandths, and a blurred
    // overlap's peak is that flat.
    if (std::abs(k) > 1) {
        every = Align::kDenseEvery;
        sums.clear(), leasts.clear();
        k = bestOf(k, k - Align::kDenseFocalRefine, k + Align::kDenseFocalRefine, 1);
    }
    const double below = sum(k - 1), at = sum(k), above = sum(k + 1);
    const double bend = below - 2.0 * at + above;
    const double shift = bend < 0.0 ? std::clamp(0.5 * (below - above) / bend, -0.5, 0.5) : 0.0;
    *least = leasts[k];
    return f * std::pow(Align::kDenseFocalStep, k + shift);
}

// Whether the pairs' whole overlaps, on every kDenseEvery-th pixel,
// explain more at `length` than kDenseFocalPeakSteps steps of
// kDenseFocalStep to either side, each pair turned to where it agrees
// best; the pairs with a say are those correlating kDenseFocalFloor or
// more at `length`. Where the overlaps agree alike over a wide span of
// lengths, the length DenseFocal gives is where its walk tired, and none
// is told.
bool DensePeaked(const std::vector<Band>& bands, double zoom, double length, const Lens& lens,
                 const std::vector<BundlePair>& pairs)
{
    using Align = CStitchAlign;
    const std::vector<const BundlePair*> judged = UsedPairs(pairs);
    const double span = std::pow(Align::kDenseFocalStep, Align::kDenseFocalPeakSteps);
    const std::vector<double> at = PairAgreements(bands, zoom, length, lens, judged, Align::kDenseEvery);
    std::vector<bool> say(judged.size());
    for (size_t i = 0; i < judged.size(); ++i)
        say[i] = at[i] >= Align::kDenseFocalFloor;
    double lowest = 0.0;
    const double here = Explained(at, say, &lowest);
    for (const double other : {length / span, length * span})
        if (!(Explained(PairAgreements(bands, zoom, other, lens, judged, Align::kDenseEvery), say, &lowest) < here))
            return false;
    return true;
}

// What DenseAgreement gives where a pair's overlap cannot be correlated:
// below any agreement.
constexpr double kNoAgreement = -std::numeric_limits<double>::infinity();

// The used pairs' whole overlaps' correlations under the length and lens
// (as DenseFocal turns them), summed, on every kDenseEvery-th pixel;
// kNoAgreement where a pair's overlap cannot be correlated.
double DenseAgreement(const std::vector<Band>& bands, double zoom, double length, const Lens& lens,
                      const std::vector<BundlePair>& pairs)
{
    double total = 0.0;
    for (const double a : PairAgreements(bands, zoom, length, lens, UsedPairs(pairs), CStitchAlign::kDenseEvery)) {
        if (a < -1.0)
            return kNoAgreement;
        total += a;
    }
    return total;
}

// How far the turn `to` carries a pair's overlap from where `from` puts
// it, in full-size pixels: the most over points `step` pixels apart over
// the overlap under `from`.
double OverlapMove(const Mat3& from, const Mat3& to, double f, const Lens& lens, const BundlePair& p, int step)
{
    BundlePair spread;
    spread.cxA = p.cxA, spread.cyA = p.cyA, spread.cxB = p.cxB, spread.cyB = p.cyB;
    spread.twins = SpreadOverOverlap(from, f, lens, p, step);
    double most = 0.0;
    for (size_t k = 0; k < spread.twins.size() / 4; ++k) {
        double u, v;
        if (Project(to, f, lens, spread, k, &u, &v))
            most = std::max(most, std::hypot(u - spread.twins[4 * k], v - spread.twins[4 * k + 1]));
    }
    return most;
}

// Drops the twins of a pair that lie more than `limit` pixels from where
// the turns put them, while at least half of them and three are left.
bool DropStrayTwins(const std::vector<Mat3>& turns, double f, double limit, BundlePair* p)
{
    const std::vector<double> misses = TwinMisses(turns, f, *p);
    std::vector<double> kept;
    kept.reserve(p->twins.size());
    for (size_t k = 0; k < misses.size(); ++k)
        if (misses[k] <= limit)
            kept.insert(kept.end(), p->twins.begin() + long(4 * k), p->twins.begin() + long(4 * k + 4));
    const size_t left = kept.size() / 4;
    if (left == misses.size() || left < 3 || 2 * left < misses.size())
        return false;
    p->twins.swap(kept);
    return true;
}

// Whether the used pairs join every element that has a used or unused pair.
bool Connected(int count, const std::vector<BundlePair>& pairs, int skip)
{
    std::vector<std::pair<int, int>> links;
    std::vector<bool> involved(static_cast<size_t>(count), false);
    for (size_t i = 0; i < pairs.size(); ++i) {
        involved[size_t(pairs[i].a)] = involved[size_t(pairs[i].b)] = true;
        if (pairs[i].used && int(i) != skip)
            links.emplace_back(pairs[i].a, pairs[i].b);
    }
    return JoinsAll(count, links, involved);
}

} // namespace

int CStitchAlign::BundleAdjust(int working)
{
    // A bend held where the overlaps agree best under it, which the set's
    // checks then refuse, gives way to the fit of the twins alone: in a
    // garden column a length far off held under a bend disagreed with the
    // twins, and straight it came right; in a tile of petals in blur a
    // pair's overlap lay 4.5 pixels from where the held bend put it, and
    // the twins' own fit was right.
    bool barrelHeld = false;
    const int code = BundleAdjustOnce(working, true, &barrelHeld);
    if (code == StitchPairMismatch && barrelHeld)
        return BundleAdjustOnce(working, false, &barrelHeld);
    return code;
}

int CStitchAlign::BundleAdjustOnce(int working, bool holdBarrel, bool* barrelHeld)
{
    *barrelHeld = false;
    CStitchOptions* job = m_pOptions;
    CStitchMatrix& grid = job->m_Matrix;
    if (job->m_Method == StitchMethodTelephoto || !(job->m_dFocalLength > 0.0)
        || grid.m_lCount < 2 || !grid.m_pElements)
        return StitchOk;
    const int count = grid.m_lCount;
    const double zoom = std::ldexp(1.0, std::max(working, 0));
    int longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max({longest, grid.m_pElements[i].m_Pyramid.m_lWidth, grid.m_pElements[i].m_Pyramid.m_lHeight});
    std::vector<BundlePair> pairs;
    for (const NeighbourPair& np : NeighbourPairs(grid)) {
        CStitchElement* e = grid.GetElement(np.col, np.row);
        CStitchElement* n = grid.GetElement(np.nextCol, np.nextRow);
        if (!e || !n || np.WithItself())
            continue;
        const PointTwinList& twins = np.horizontal ? e->m_RightTwins : e->m_LowerTwins;
        const bool measured = np.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        const bool defaulted = np.horizontal ? e->m_bRightDefault : e->m_bLowerDefault;
        BundlePair p;
        p.where = np;
        p.a = int(e - grid.m_pElements);
        p.b = int(n - grid.m_pElements);
        p.cxA = (e->m_Pyramid.m_lWidth - 1) * 0.5, p.cyA = (e->m_Pyramid.m_lHeight - 1) * 0.5;
        p.cxB = (n->m_Pyramid.m_lWidth - 1) * 0.5, p.cyB = (n->m_Pyramid.m_lHeight - 1) * 0.5;
        // Only twins the photos themselves placed carry evidence; the
        // features' are taken at the keypoints' own places, since whole
        // pixels of a small layer leave the focal length and roll loose.
        p.used = measured && !defaulted && twins.m_lCount >= 3;
        const size_t slot = PairSlot(np.col, np.row, np.horizontal);
        if (p.used && slot < m_FeatureTwins.size() && !m_FeatureTwins[slot].empty())
            p.twins = m_FeatureTwins[slot];
        else if (p.used)
            for (int k = 0; k < twins.m_lCount; ++k) {
                p.twins.push_back(twins.m_Twins[k][0].x * zoom), p.twins.push_back(twins.m_Twins[k][0].y * zoom);
                p.twins.push_back(twins.m_Twins[k][1].x * zoom), p.twins.push_back(twins.m_Twins[k][1].y * zoom);
            }
        // A pair block matching did not place is placed by its features
        // where their consensus passed the pair check (see
        // m_UnplacedFeatureTwins): the set's fit and its checks then
        // judge it with the rest.
        if (!p.used && slot < m_UnplacedFeatureTwins.size() && m_UnplacedFeatureTwins[slot].size() >= 4 * 3) {
            p.used = true;
            p.twins = m_UnplacedFeatureTwins[slot];
        }
        // A row's or column's pair block matching placed on a layer above
        // but not on this one keeps that layer's turn, spread over its
        // overlap under the straight lens: else the set is never fitted,
        // and its length and its other pairs' places stay the first
        // guesses (a column of a leaf in bokeh, its lower pair along the
        // leaf's smooth edge, came back 6.9 pixels off under a length 6 %
        // long). The pair checks after the fit still judge it.
        if (!p.used && grid.m_Style != StitchStyleTile && measured && defaulted && twins.m_lCount > 0) {
            const CStitchTransform& carried = np.horizontal ? e->m_RightTransform : e->m_LowerTransform;
            p.twins =
                SpreadOverOverlap(FromTransform(carried), job->m_dFocalLength, Lens(), p, longest / kBundleSpread);
            p.used = p.twins.size() >= 4 * 3;
            p.carried = p.used;
        }
        pairs.push_back(std::move(p));
    }
    // The twins each pair was placed by, before any are spread over its
    // overlap (a carried pair has none of its own).
    std::vector<size_t> placedBy(pairs.size(), 0);
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].used && !pairs[i].carried)
            placedBy[i] = pairs[i].twins.size() / 4;
    int used = 0;
    for (const BundlePair& p : pairs)
        used += p.used ? 1 : 0;
    // A grid's pairs close loops only in a tile; a row, column or ring is
    // fitted for its focal length once every pair has its own twins.
    const bool loops = grid.m_Style == StitchStyleTile;
    if ((loops ? used < count : used < int(pairs.size())) || !Connected(count, pairs, -1))
        return StitchOk;
    // Where every pair of a row or column was carried from a layer above,
    // nothing in the set measures the focal length: it stays the guess it
    // was given, and the whole overlaps' say is too flat to hold it (a
    // column of a blurred leaf, 720 pixels wide, kept 5 times the true
    // length and came out 40 pixels off). A ring's closure would still
    // measure it.
    const bool open = grid.m_Style == StitchStyleHorizontal || grid.m_Style == StitchStyleVertical;
    if (open && std::all_of(pairs.begin(), pairs.end(), [](const BundlePair& p) { return !p.used || p.carried; }))
        return StitchPairMismatch;

    // Starting turns along a spanning tree of the used pairs from the first
    // element, each pair's own model its step.
    std::vector<Mat3> turns(static_cast<size_t>(count));
    std::vector<bool> placed(size_t(count), false);
    const int reference = pairs.front().a;
    placed[size_t(reference)] = true;
    ChainTurns(pairs, &turns, &placed, [&](const BundlePair& p, Mat3* r) {
        const CStitchElement* e = &grid.m_pElements[p.a];
        *r = FromTransform(p.where.horizontal ? e->m_RightTransform : e->m_LowerTransform);
        return true;
    });

    double f = job->m_dFocalLength;
    const double fMin = 0.25 * longest, fMax = 20.0 * longest;

    // Levenberg-Marquardt over a turn per element (the reference fixed) and
    // the focal length, the twins weighed by Huber's rule.
    // withLens: the lens's bend is an unknown too; without, it is the
    // renderers' straight lens. withFocal: the focal length is an unknown.
    Lens lens;
    lens.inverseSquare = 4.0 / (double(longest) * longest);
    // The standard error of the bend the last fit with the lens found, from
    // its normal equations and its twins' scatter; infinite where they
    // leave the bend free.
    double bendError = 0.0;
    // The fit works on the state it is given, so that fits from different
    // starts can run side by side; fitWith is the set's own.
    auto fitFrom = [&](std::vector<Mat3>& turns, double& f, Lens& lens, double& bendError, bool withFocal,
                       bool withLens) {
        std::vector<int> slot(size_t(count), -1);
        int unknowns = 0;
        for (int i = 0; i < count; ++i)
            if (placed[size_t(i)] && i != reference)
                slot[size_t(i)] = unknowns++ * 3;
        const int focalSlot = withFocal ? unknowns * 3 : -1;
        const int lensSlot = withLens ? unknowns * 3 + (withFocal ? 1 : 0) : -1;
        const int n = unknowns * 3 + (withFocal ? 1 : 0) + (withLens ? 1 : 0);
        if (n == 0)
            return;
        double lambda = 1e-3;
        const size_t unknownCount = static_cast<size_t>(n);
        std::vector<double> r0, r1, jac;
        // The photos whose turns are fitted, and each column task's
        // residuals.
        std::vector<int> moving;
        for (int i = 0; i < count; ++i)
            if (slot[size_t(i)] >= 0)
                moving.push_back(i);
        std::vector<std::vector<double>> moved(moving.size() + 2);
        std::vector<double> normal(unknownCount * unknownCount, 0.0), gradient(unknownCount, 0.0);
        std::vector<double> lower(unknownCount * unknownCount, 0.0), step(unknownCount, 0.0);
        std::vector<double> scratch(unknownCount, 0.0);
        double lastCost = 0.0;
        size_t lastResiduals = 0;
        for (int iteration = 0; iteration < 40; ++iteration) {
            Residuals(turns, f, lens, pairs, &r0);
            std::vector<double> weights;
            const double before = HuberCost(r0, &weights);
            lastCost = before, lastResiduals = r0.size();
            const size_t m = r0.size();
            // A photo's turn moves only its own pairs' residuals: the rest
            // of its columns would be 0, and are never read. The photos'
            // columns, the focal length's and the bend's are worked out side
            // by side, each from its own copy of what it moves.
            jac.resize(m * size_t(n));
            const int turnTasks = int(moving.size());
            const int tasks = turnTasks + (withFocal ? 1 : 0) + (withLens ? 1 : 0);
            StitchThreads::For(tasks, [&](int t) {
                std::vector<double>& r = moved[size_t(t)];
                if (t < turnTasks) {
                    const int i = moving[size_t(t)];
                    std::vector<Mat3> own = turns;
                    r.resize(m);
                    for (int axis = 0; axis < 3; ++axis) {
                        double w[3] = {0, 0, 0};
                        w[axis] = 1e-6;
                        own[size_t(i)] = Mul(Turn(w), turns[size_t(i)]);
                        size_t at = 0;
                        for (const BundlePair& p : pairs) {
                            if (!p.used)
                                continue;
                            const size_t end = at + ResidualCount(p);
                            if (p.a == i || p.b == i) {
                                PairResiduals(own, f, lens, p, r.data() + at);
                                for (size_t k = at; k < end; ++k)
                                    jac[k * size_t(n) + size_t(slot[size_t(i)] + axis)] = (r[k] - r0[k]) / 1e-6;
                            }
                            at = end;
                        }
                    }
                } else if (t == turnTasks && withFocal) {
                    const double df = 1e-4 * f;
                    Residuals(turns, f + df, lens, pairs, &r);
                    for (size_t k = 0; k < m; ++k)
                        jac[k * size_t(n) + size_t(focalSlot)] = (r[k] - r0[k]) / df;
                } else {
                    constexpr double dk = 1e-5;
                    Lens bent = lens;
                    bent.k += dk;
                    Residuals(turns, f, bent, pairs, &r);
                    for (size_t k = 0; k < m; ++k)
                        jac[k * size_t(n) + size_t(lensSlot)] = (r[k] - r0[k]) / dk;
                }
            });
            std::fill(normal.begin(), normal.end(), 0.0);
            std::fill(gradient.begin(), gradient.end(), 0.0);
            // Each pair's rows add to its own columns only: its share is
            // summed from the matrix's entries and put back.
            size_t from = 0;
            for (const BundlePair& p : pairs) {
                if (!p.used)
                    continue;
                NormalShare share;
                for (const int photo : {p.a, p.b})
                    if (slot[size_t(photo)] >= 0 && (photo == p.a || p.b != p.a))
                        for (int axis = 0; axis < 3; ++axis)
                            share.columns[share.count++] = slot[size_t(photo)] + axis;
                for (const int extra : {focalSlot, lensSlot})
                    if (extra >= 0)
                        share.columns[share.count++] = extra;
                const int c = share.count;
                for (int i = 0; i < c; ++i) {
                    share.along[i] = gradient[size_t(share.columns[i])];
                    for (int j = 0; j < c; ++j)
                        share.sums[i][j] = normal[size_t(share.columns[i]) * n + size_t(share.columns[j])];
                }
                const size_t end = from + ResidualCount(p);
                AddNormalRows(share, jac.data(), size_t(n), weights.data(), r0.data(), from, end);
                for (int i = 0; i < c; ++i) {
                    gradient[size_t(share.columns[i])] = share.along[i];
                    for (int j = 0; j < c; ++j)
                        normal[size_t(share.columns[i]) * n + size_t(share.columns[j])] = share.sums[i][j];
                }
                from = end;
            }
            bool improved = false;
            for (int attempt = 0; attempt < 10 && !improved; ++attempt) {
                std::vector<double> damped = normal;
                std::vector<double> rhs(unknownCount, 0.0);
                for (int a = 0; a < n; ++a) {
                    damped[size_t(a) * n + size_t(a)] += lambda * (normal[size_t(a) * n + size_t(a)] + 1e-9);
                    rhs[size_t(a)] = -gradient[size_t(a)];
                }
                if (!CMotionEstimation::SolvePDEquation(damped.data(), rhs.data(), step.data(), n, lower.data(),
                                                        scratch.data())) {
                    lambda *= 10.0;
                    continue;
                }
                std::vector<Mat3> trial = turns;
                for (int i = 0; i < count; ++i)
                    if (slot[size_t(i)] >= 0)
                        trial[size_t(i)] = Mul(Turn(&step[size_t(slot[size_t(i)])]), turns[size_t(i)]);
                const double trialF = withFocal ? std::clamp(f + step[size_t(focalSlot)], fMin, fMax) : f;
                Lens trialLens = lens;
                if (withLens)
                    trialLens.k = std::clamp(lens.k + step[size_t(lensSlot)], -kBundleLensBend, kBundleLensBend);
                Residuals(trial, trialF, trialLens, pairs, &r1);
                if (HuberCost(r1, nullptr) < before) {
                    turns = trial;
                    f = trialF;
                    lens = trialLens;
                    lambda = std::max(lambda * 0.3, 1e-9);
                    improved = true;
                } else {
                    lambda *= 10.0;
                }
            }
            if (!improved || before - HuberCost(r1, nullptr) < 1e-6 * before)
                break;
        }
        if (withLens) {
            std::vector<double> copy = normal, unit(unknownCount, 0.0), column(unknownCount, 0.0);
            unit[size_t(lensSlot)] = 1.0;
            const double scatter = lastCost / std::max(1.0, double(lastResiduals) - n);
            bendError = CMotionEstimation::SolvePDEquation(copy.data(), unit.data(), column.data(), n, lower.data(),
                                                           scratch.data())
                            && column[size_t(lensSlot)] > 0.0
                        ? std::sqrt(column[size_t(lensSlot)] * scatter)
                        : std::numeric_limits<double>::infinity();
        }
    };
    auto fitWith = [&](bool withFocal, bool withLens) { fitFrom(turns, f, lens, bendError, withFocal, withLens); };

    // The focal length comes from a fit that lets the lens bend, where the
    // bend it finds is one a lens has: fitted as straight, a slightly
    // barrelled lens's focal length comes out several percent long, which
    // puts the far parts of every overlap pixels apart. The turns are then
    // fitted again with the straight lens the renderers draw, at that focal
    // length. A bend under kBundleLensSignificant is what the twins' own
    // errors fake (and a ring's closure fixes the focal length better):
    // there the straight fit stands. So does it where a pair disagrees
    // with the straight fit: the bend sharpens a set that agrees, and must
    // not buy agreement for pairs that are wrong alike.
    const double disagree = kBundleDisagree * zoom;
    // The fit's turns, focal length and lens, bent where it found a bend.
    std::vector<Mat3> bentTurns;
    double bentF = f;
    Lens bentLens = lens;
    // Whether the focal length is held where the whole overlaps put it;
    // the lens then stays straight, since a bend would only trade with the
    // length held.
    bool held = false;
    // Whether the focal length and the bend are both held where the whole
    // overlaps agree best, and at what.
    bool bendHeld = false;
    double heldF = 0.0, heldBend = 0.0;
    // The straight lens nearest the bent one over every overlap as a
    // whole: twins spread evenly over each overlap under the bent fit
    // stand in for the pair's own, which may crowd into one corner.
    // A pair with no twins of its own evidence takes its share too:
    // its place comes from the rest, and the straight lens must keep
    // it where the bent fit put it.
    auto straighten = [&]() {
        const std::vector<BundlePair> own = pairs;
        for (BundlePair& p : pairs)
            if (placed[size_t(p.a)] && placed[size_t(p.b)]) {
                p.twins = SpreadOverOverlap(Mul(Transposed(turns[size_t(p.a)]), turns[size_t(p.b)]), f, lens, p,
                                            longest / kBundleSpread);
                p.used = true;
            }
        lens.k = 0.0;
        fitWith(true, false);
        pairs = own;
    };
    auto fit = [&]() {
        if (bendHeld) {
            lens.k = heldBend;
            f = heldF;
            fitWith(false, false);
            bentTurns = turns, bentF = f, bentLens = lens;
            straighten();
            return;
        }
        lens.k = 0.0;
        fitWith(!held, false);
        bentTurns = turns, bentF = f, bentLens = lens;
        if (held)
            return;
        for (const BundlePair& p : pairs)
            if (p.used && PairMedian(turns, f, p) > disagree)
                return;
        const std::vector<Mat3> straightTurns = turns;
        const double straightF = f;
        fitWith(true, true);
        // Twins that crowd into part of each overlap leave the bend and the
        // focal length trading one for the other: the bend they pin only
        // loosely is drawn toward the straight lens by what real lenses
        // have, as far as its own error is wide beside that.
        const double prior = kBundleLensPrior * kBundleLensPrior;
        lens.k *= std::isfinite(bendError) ? prior / (prior + bendError * bendError) : 0.0;
        const bool bent = std::abs(lens.k) >= kBundleLensSignificant;
        if (!bent) {
            lens.k = 0.0;
            turns = straightTurns;
            f = straightF;
            return;
        }
        fitWith(true, false);
        bentTurns = turns, bentF = f, bentLens = lens;
        straighten();
    };
    // The focal length the fit starts from can be several times the true
    // one, and the twins' cost is not convex in it: from there the fit can
    // come to rest on a far slope. It starts instead from the length, of
    // the one it was given and a scale a quarter octave apart over every
    // length it allows, whose turns (each pair's own, chained from the
    // reference, then fitted) leave the twins closest.
    // Turns chained out from the reference, each pair's own turn under the
    // length and lens its step, into `into` (the set's own where not
    // given); false where a placed photo is not reached.
    auto chainOwn = [&](double length, const Lens& under, std::vector<Mat3>* into = nullptr) {
        std::vector<bool> reached(size_t(count), false);
        reached[size_t(reference)] = true;
        ChainTurns(pairs, into ? into : &turns, &reached,
                   [&](const BundlePair& p, Mat3* r) { return OwnRelative(p, length, under, r); });
        return reached == placed;
    };
    {
        lens.k = 0.0;
        fitWith(false, false);
        std::vector<Mat3> startTurns = turns;
        double startF = f, least = TwinCost(turns, f, lens, pairs);
        // Each length is chained and fitted from the same turns, on its
        // own copy; the lowest cost wins in the order the lengths rise, as
        // one after the other.
        std::vector<double> candidates;
        for (double candidate = fMin; candidate <= fMax; candidate *= kBundleFocalStep)
            candidates.push_back(candidate);
        struct Tried
        {
            bool reached = false;
            std::vector<Mat3> turns;
            double f = 0.0, cost = 0.0;
        };
        std::vector<Tried> tried(candidates.size());
        StitchThreads::For(int(candidates.size()), [&](int c) {
            Tried& t = tried[size_t(c)];
            t.turns = startTurns;
            Lens straight = lens;
            if (!chainOwn(candidates[size_t(c)], straight, &t.turns))
                return;
            t.reached = true;
            t.f = candidates[size_t(c)];
            double unused = 0.0;
            fitFrom(t.turns, t.f, straight, unused, false, false);
            t.cost = TwinCost(t.turns, t.f, straight, pairs);
        });
        for (const Tried& t : tried)
            if (t.reached && t.cost < least)
                least = t.cost, startF = t.f, startTurns = t.turns;
        turns = startTurns, f = startF;
    }
    fit();
    // The pairs' bands, each photo's read once; the pairs are then turned
    // each on its own.
    const int layer = LayerWithin(kDenseSize);
    std::vector<Band> bands(static_cast<size_t>(count));
    auto readBands = [&](const std::vector<const BundlePair*>& wanted) {
        std::vector<int> missing;
        for (const BundlePair* p : wanted)
            for (const int e : {p->a, p->b})
                if (bands[size_t(e)].values.empty() && std::find(missing.begin(), missing.end(), e) == missing.end())
                    missing.push_back(e);
        std::vector<CStitchElement*> elements;
        for (const int e : missing)
            elements.push_back(&grid.m_pElements[e]);
        std::vector<Band> read;
        if (!LayerBands(elements, layer, kDenseFine, kDenseCoarse, &read))
            return false;
        for (size_t i = 0; i < missing.size(); ++i)
            bands[size_t(missing[i])] = std::move(read[i]);
        return true;
    };
    // A row's or column's focal length rests on its twins alone, and twins
    // that crowd into a strip of a blurred overlap, or slide along its
    // veins, fit one a third too long (or, matched a ripple off, nearly
    // three times) with every pair seemingly in place. The whole overlaps'
    // pixels tell the length that joins them: where the twins' lies
    // further off, the set is fitted again with that length held, from
    // each pair's own turn under it; twins that then disagree refuse the
    // set below. Ripples matched a ripple off in two pairs of a row fit a
    // length twice the true one, and there the pair check refused them;
    // held at the overlaps' length they agree with their own twins, but
    // not their whole overlaps (0.61 and 0.69 against 0.97).
    bool heldStraight = false;
    // A tile's loops tell its length only as well as its twins lie: in
    // blur they crowd onto the sharp parts and fit a length 2 to 7 % long,
    // the far corners of the overlaps 3 to 4 pixels apart. Where they
    // found no bend, its overlaps are asked under barrel bends as a row's
    // are; where they found one, the overlaps' length under it may hold
    // the set (kTileFocalGap). Either gives way where the set's checks
    // then refuse it (see BundleAdjust). The rest below is for rows and
    // columns, whose length nothing else checks.
    const bool tile = grid.m_Style == StitchStyleTile;
    if (grid.m_Style == StitchStyleHorizontal || grid.m_Style == StitchStyleVertical || (tile && holdBarrel)) {
        if (!readBands(UsedPairs(pairs)))
            return StitchBadArgument;
        double least = 0.0;
        const double dense = DenseFocal(bands, std::ldexp(1.0, layer), bentF, bentLens, pairs, fMin, fMax, &least);
        // A fit that found no bend, or a pincushion, where the overlaps'
        // length lies near its own but not on it: the twins may have
        // traded a barrel bend for a longer length (in columns of a
        // dandelion seed against bokeh and rows of ripples they crowd
        // into a strip). The whole overlaps are asked under barrel bends
        // too, each at the length they agree best under it; where one
        // agrees better than the fit's own lens, length and bend are held
        // there.
        const double zoomed = std::ldexp(1.0, layer);
        const double apart = dense > 0.0 ? std::abs(dense / bentF - 1.0) : 0.0;
        // Holds the set's length and bend where given and fits the turns
        // again, from each pair's own under them; where those do not reach
        // every photo, the set stays as it was. The lens is a copy: the
        // fit rewrites the set's bent one, which a caller may hand over.
        auto holdBent = [&](double length, Lens under) {
            const std::vector<Mat3> kept = turns;
            const Lens keptLens = lens;
            lens = under;
            if (!chainOwn(length, lens)) {
                turns = kept;
                lens = keptLens;
                return;
            }
            bendHeld = true;
            heldF = length, heldBend = under.k;
            fit();
        };
        // Uphill from the fit's own lens, a step of barrel bend at a time,
        // each at the length the overlaps agree best under it (sought from
        // `from`); the set is held at the best where that beats the
        // overlaps' agreement at their length under the fit's lens by more
        // than kDenseBendGain a pair. A barrel draws a photo's edges in, which
        // only a longer length follows under a straighter lens: under more
        // barrel the overlaps must agree best at less than their length
        // under the fit's own lens. A length at or over it is another peak
        // of an agreement too flat to tell (a column of blurred petals was
        // held 9 % long under the first step and came back 5.5 pixels off),
        // and the walk ends there.
        auto holdBestBarrel = [&](double from) {
            const double judged = double(UsedPairs(pairs).size());
            const double own = DenseAgreement(bands, zoomed, dense, bentLens, pairs);
            double best = own, bestF = 0.0;
            Lens trial = bentLens, bestLens = bentLens;
            for (int step = 1; step <= kDenseBendSteps; ++step) {
                trial.k = step * kDenseBendStep;
                double ignored = 0.0;
                const double length = DenseFocal(bands, zoomed, from, trial, pairs, fMin, fMax, &ignored);
                if (!(length < dense))
                    break;
                const double agreement =
                    length > 0.0 ? DenseAgreement(bands, zoomed, length, trial, pairs) : kNoAgreement;
                if (!(agreement > best))
                    break;
                best = agreement, bestF = length, bestLens = trial;
            }
            // A tile's twins were fitted under the straight lens, which a
            // barrel's length must come out under: at or over theirs it is
            // another peak of the overlaps (a tile of petals whose twins
            // lay right, at 990, was held at 1,032 under the first bend and
            // came back 3.5 pixels off).
            if (tile && !(bestF < bentF))
                return;
            if (bestF > 0.0 && best - own > kDenseBendGain * judged)
                holdBent(bestF, bestLens);
        };
        const bool unbent = bentLens.k <= 0.0 && dense > 0.0;
        if (unbent && apart > kDenseBendGap && apart <= kDenseFocalGap)
            holdBestBarrel(bentF);
        else if (tile && bentLens.k > 0.0 && dense > 0.0 && dense < bentF && apart > kTileFocalGap
                 && apart <= kDenseFocalStraightGap)
            holdBent(dense, bentLens);
        if (tile)
            *barrelHeld = bendHeld;
        // A fit that found a barrel bend where the overlaps' length lies
        // more than kDenseFocalMeanGap from its own: the twins and the
        // whole overlaps each tell the length with an error of a few per
        // cent, and neither is the better alone; the set is held midway
        // between the two (as a ratio), under the fit's bend.
        const bool overlapsAgree = least >= kCellAgreement;
        if (!tile && !bendHeld && bentLens.k > 0.0 && apart > kDenseFocalMeanGap && apart <= kDenseFocalGap
            && overlapsAgree)
            holdBent(std::sqrt(dense * bentF), bentLens);
        // A fit that found no bend has nothing but its twins behind its
        // length: there a smaller gap holds the set at the overlaps'
        // length, and every pair is then placed by its whole overlap
        // below, since the twins that fitted the wrong length crowd into
        // a part of it.
        const double gap = dense > 0.0 && !bendHeld && !tile ? std::abs(dense / bentF - 1.0) : 0.0;
        heldStraight = bentLens.k == 0.0 && gap > kDenseFocalStraightGap && gap <= kDenseFocalGap;
        if (gap > kDenseFocalGap || heldStraight) {
            // A pair whose whole overlap, turned where it agrees best under
            // that length, agrees less than a cell of a right registration
            // lies where its twins put it, a repeat of a pattern off.
            if (!overlapsAgree)
                return StitchPairMismatch;
            // Overlaps that agree alike over a wide span of lengths tell
            // none, and the twins' lies far off (a column along blurred
            // stripes of sand: twins at 22 times the true length, the
            // overlaps' walk tired at 11 times while they still agreed a
            // little better shorter; held there, it was joined 16 pixels
            // off).
            if (!DensePeaked(bands, zoomed, dense, bentLens, pairs))
                return StitchPairMismatch;
            // Far off, under a fit that found no bend, the overlaps are
            // asked under barrel bends too: under the straight lens or a
            // pincushion they agree best at a length too long as well (in
            // columns of a seed's fine hairs, twins fitted 1.3 to 2 times
            // the true length, the overlaps 7 to 13 % over it, and the
            // columns came back 6.6 to 6.8 pixels off).
            if (holdBarrel && unbent && gap > kDenseFocalGap) {
                holdBestBarrel(dense);
                *barrelHeld = bendHeld;
            }
            if (!bendHeld) {
                f = std::clamp(dense, fMin, fMax);
                if (!chainOwn(f, bentLens))
                    return StitchPairMismatch;
                held = true;
                fit();
            }
        }
    }
    // A pair placed by a few twins (a faint or blurred overlap) is placed
    // only as well as they lie, and where they crowd into one part of the
    // overlap, less well at the far side: there the whole overlap's pixels
    // place it, under the lens the set's fit found. So is every pair of a
    // set held at its overlaps' length for a straight fit's smaller gap.
    {
        std::vector<int> few;
        std::vector<const BundlePair*> fewPairs;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const BundlePair& p = pairs[i];
            if (!p.used || (p.twins.size() / 4 >= size_t(kDenseBelow) && !heldStraight))
                continue;
            few.push_back(int(i));
            fewPairs.push_back(&p);
        }
        if (!readBands(fewPairs))
            return StitchBadArgument;
        // The spread twins carry the focal length they were spread under
        // into the next fit, which moves it only part of the way the
        // photos say: they are spread again from the pair's own twins
        // under each new focal length until it settles.
        std::vector<std::vector<double>> own(few.size());
        for (size_t k = 0; k < few.size(); ++k)
            own[k] = pairs[size_t(few[k])].twins;
        for (int round = 0; round < kDenseRounds; ++round) {
            const double spreadF = bentF;
            std::vector<std::vector<double>> spread(few.size());
            StitchThreads::For(int(few.size()), [&](int k) {
                BundlePair p = pairs[size_t(few[size_t(k)])];
                p.twins = own[size_t(k)];
                // From the pair's own place, not the set's: a pair that
                // disagrees with the rest must keep saying so.
                Mat3 relative;
                if (OwnRelative(p, bentF, bentLens, &relative)
                    && DenseRelative(bands[size_t(p.a)], bands[size_t(p.b)], std::ldexp(1.0, layer), bentF, bentLens,
                                     p, kDenseCoarse, kDenseFirstStep, kDenseLastStep, kDenseReach, kDenseEvery,
                                     SearchAxes::Photo, SearchWeighs::Whole, &relative))
                    spread[size_t(k)] = SpreadOverOverlap(relative, bentF, bentLens, p, longest / kBundleSpread);
            });
            bool moved = false;
            for (size_t k = 0; k < few.size(); ++k)
                if (spread[k].size() >= 4 * 3) {
                    pairs[size_t(few[k])].twins.swap(spread[k]);
                    moved = true;
                }
            if (!moved)
                break;
            fit();
            if (std::abs(bentF - spreadF) < kDenseSettled * spreadF)
                break;
        }
    }
    // A twin the fit puts far from where its pair's others agree is a
    // mismatch the pair's own consensus let through (its threshold is
    // loose, and the focal length it used a first guess); weighed by
    // Huber's rule it still draws a pair of a few twins pixels off.
    bool stray = false;
    for (BundlePair& p : pairs)
        if (p.used)
            stray = DropStrayTwins(turns, f, kBundleStray * zoom, &p) || stray;
    if (stray)
        fit();
    // A pair that disagrees with what the rest of the set says is left
    // out of the fit while the others still join every photo; its place
    // then follows from the rest.
    const double limit = kBundleOutlier * zoom;
    for (int round = 0; round < int(pairs.size()); ++round) {
        std::vector<int> held(size_t(count), 0);
        for (const BundlePair& p : pairs)
            if (p.used)
                ++held[size_t(p.a)], ++held[size_t(p.b)];
        int worst = -1;
        double worstMedian = limit;
        for (size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].used && held[size_t(pairs[i].a)] > 2 && held[size_t(pairs[i].b)] > 2) {
                const double median = PairMedian(turns, f, pairs[i]);
                if (median > worstMedian && Connected(count, pairs, int(i)))
                    worst = int(i), worstMedian = median;
            }
        // Overruled only by a set that still checks itself: the pairs left
        // must still close a loop, or the one left out is as likely right
        // as the rest; and each of its photos must keep two pairs, or the
        // one pair left holds that photo with nothing to check it.
        if (worst < 0 || !loops || used - 1 < count)
            break;
        pairs[size_t(worst)].used = false;
        --used;
        fit();
    }
    // The pairs kept must agree with one another.
    auto agreeing = [&]() {
        for (const BundlePair& p : pairs)
            if (p.used && PairMedian(turns, f, p) > disagree)
                return false;
        return true;
    };
    if (!agreeing())
        return StitchPairMismatch;
    // Twins that crowd onto one vein of a blurred overlap, or slide along
    // its stripes, can lie off together with the fit agreeing: the whole
    // overlap tells (see kPolishPlaced and kPolishMoved).
    const double zoomed = std::ldexp(1.0, layer);
    // The twins each pair came with (the rounds below may spread others).
    std::vector<size_t> own(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i)
        own[i] = pairs[i].twins.size() / 4;
    int round = 0;
    for (;; ++round) {
        if (!readBands(UsedPairs(pairs)))
            return StitchBadArgument;
        // How far each pair's overlap moves to where it agrees best: under
        // the lens the fit found, which places it, and for a tile under the
        // straight one, which refuses it. The straight lens meets a barrelled
        // overlap best up to 3 pixels from the scene's place at its ends,
        // and a search about the overlap's axes goes all the way there (right
        // tiles of petals and leaves moved over kPolishMoved): a tile is
        // judged with the steps about the photo's axes, which stop short of
        // it.
        const int step = longest / kBundleSpread;
        auto search = [&](const BundlePair& p, const std::vector<Mat3>& at, double length, const Lens& under,
                          SearchAxes axes, SearchWeighs weighs, Mat3* dense, bool* agrees = nullptr,
                          bool* climbed = nullptr) {
            const Mat3 relative = Mul(Transposed(at[size_t(p.a)]), at[size_t(p.b)]);
            *dense = relative;
            const bool found =
                DenseRelative(bands[size_t(p.a)], bands[size_t(p.b)], zoomed, length, under, p, kDenseCoarse,
                              kDenseFirstStep, kDenseLastStep, kPolishReach, kDenseEvery, axes, weighs, dense,
                              nullptr, climbed);
            if (agrees)
                *agrees = found;
            return found ? OverlapMove(relative, *dense, length, under, p, step) : 0.0;
        };
        constexpr SearchWeighs whole = SearchWeighs::Whole, halves = SearchWeighs::Halves;
        std::vector<double> moved(pairs.size(), 0.0), refusing(pairs.size(), 0.0);
        std::vector<std::vector<double>> spread(pairs.size());
        std::vector<char> agrees(pairs.size(), 1), climbed(pairs.size(), 0);
        // A row's or column's pair its features did not confirm: how well
        // its overlap agrees at its place and, at best, kRidgeShift pixels
        // of the dense layer away along either of the photo's axes (each
        // searched again within kRidgeReach). `unconfirmed`: nor did enough
        // twins of its own.
        auto confirmed = [&](size_t i) {
            const size_t slot = PairSlot(pairs[i].where.col, pairs[i].where.row, pairs[i].where.horizontal);
            return slot < m_PairConfirmed.size() && m_PairConfirmed[slot] == 1;
        };
        auto unsure = [&](size_t i) { return !loops && !confirmed(i); };
        auto unconfirmed = [&](size_t i) { return unsure(i) && placedBy[i] < size_t(kSiftMinimumTwins); };
        // A row's or column's pair placed by fewer twins of its own than a
        // consensus needs, which its features did not confirm.
        auto few = [&](size_t i) { return unsure(i) && own[i] < size_t(kSiftMinimumTwins); };
        // Not measured: minus infinity.
        constexpr double kUnmeasured = -std::numeric_limits<double>::infinity();
        std::vector<double> atPlace(pairs.size(), kUnmeasured), alongRidge(pairs.size(), kUnmeasured);
        // A row's or column's pair placed by twins of its own whose overlap,
        // moved a few pixels along either of the photo's axes, leaves at most
        // kRepeatShare of what its place leaves unexplained: its twins lie
        // a repeat of a pattern off, and it goes where its overlap says.
        std::vector<char> repeated(pairs.size(), 0);
        std::vector<std::vector<double>> repeatSpread(pairs.size());
        StitchThreads::For(int(pairs.size()), [&](int i) {
            const BundlePair& p = pairs[size_t(i)];
            if (!p.used)
                return;
            const Mat3 relative = Mul(Transposed(bentTurns[size_t(p.a)]), bentTurns[size_t(p.b)]);
            // The turn `at` settled where the overlap agrees best about the
            // photo's axes under the fit's lens, from `first` down to `last`
            // pixels of the dense layer, at most `reach` away.
            auto settle = [&](Mat3* at, double first, double last, double reach, double* agreement,
                              Offsets* offsets = nullptr) {
                return DenseRelative(bands[size_t(p.a)], bands[size_t(p.b)], zoomed, bentF, bentLens, p,
                                     kDenseCoarse, first, last, reach, kDenseEvery, SearchAxes::Photo,
                                     SearchWeighs::Whole, at, agreement, nullptr, offsets);
            };
            if (unsure(size_t(i))) {
                auto agreementFrom = [&](const Mat3& start) {
                    Mat3 found = start;
                    double agreement = kUnmeasured;
                    settle(&found, kRidgeFirstStep, kRidgeLastStep, kRidgeReach, &agreement);
                    return agreement;
                };
                atPlace[size_t(i)] = agreementFrom(relative);
                for (int axis = 0; axis < 2; ++axis)
                    for (const double side : {-1.0, 1.0}) {
                        double w[3] = {0.0, 0.0, 0.0};
                        w[axis] = side * kRidgeShift * zoomed / bentF;
                        alongRidge[size_t(i)] = std::max(alongRidge[size_t(i)], agreementFrom(Mul(relative, Turn(w))));
                    }
            }
            // The pair's place and the best of its moved ones, each settled.
            if (!loops && placedBy[size_t(i)] > 0) {
                Offsets offsets;
                for (int axis = 0; axis < 2; ++axis)
                    for (int k = kRepeatNearest; k <= kRepeatFarthest; ++k)
                        for (const double side : {-1.0, 1.0}) {
                            std::array<double, 3> at = {0.0, 0.0, 0.0};
                            at[size_t(axis)] = side * k;
                            offsets.at.push_back(at);
                        }
                Mat3 here = relative;
                double atHere = kUnmeasured;
                settle(&here, kRepeatFirstStep, kDenseLastStep, kRepeatSettle, &atHere, &offsets);
                const auto best = std::max_element(offsets.agreement.begin(), offsets.agreement.end());
                if (std::isfinite(atHere) && best != offsets.agreement.end() && *best > atHere) {
                    const std::array<double, 3>& at = offsets.at[size_t(best - offsets.agreement.begin())];
                    double w[3];
                    for (int k = 0; k < 3; ++k)
                        w[k] = at[size_t(k)] * zoomed / bentF;
                    Mat3 there = Mul(Turn(w), relative);
                    double atThere = kUnmeasured;
                    if (settle(&there, kRepeatFirstStep, kDenseLastStep, kRepeatSettle, &atThere)
                        && 1.0 - atThere <= kRepeatShare * (1.0 - atHere)) {
                        repeated[size_t(i)] = 1;
                        repeatSpread[size_t(i)] = SpreadOverOverlap(there, bentF, bentLens, p, step);
                    }
                }
            }
            Mat3 dense;
            bool found = true, rim = false;
            moved[size_t(i)] = search(p, bentTurns, bentF, bentLens, SearchAxes::Overlap, loops ? whole : halves,
                                      &dense, &found, &rim);
            agrees[size_t(i)] = found ? 1 : 0;
            climbed[size_t(i)] = rim ? 1 : 0;
            // A row's or column's pair whose whole overlap agrees nowhere
            // near its place, but which its twins or its features place
            // (a subject moved across it), is placed by the rest of its
            // overlap: the samples where the photos disagree are left out
            // at each place the search settles, until it stays.
            if (!loops && !found && !p.carried && !few(size_t(i))) {
                const Mat3 from = Mul(Transposed(bentTurns[size_t(p.a)]), bentTurns[size_t(p.b)]);
                Mat3 behind = from;
                bool settled = false;
                for (int look = 0; look < kBackgroundRounds; ++look) {
                    Mat3 next = behind;
                    if (!DenseRelative(bands[size_t(p.a)], bands[size_t(p.b)], zoomed, bentF, bentLens, p,
                                       kDenseCoarse, kDenseFirstStep, kDenseLastStep, kPolishReach, kDenseEvery,
                                       SearchAxes::Overlap, SearchWeighs::Background, &next))
                        break;
                    settled = true;
                    const double stepMoved = OverlapMove(behind, next, bentF, bentLens, p, step);
                    behind = next;
                    if (stepMoved < kBackgroundSettled * zoomed)
                        break;
                }
                if (settled) {
                    dense = behind;
                    moved[size_t(i)] = OverlapMove(from, behind, bentF, bentLens, p, step);
                }
            }
            if (moved[size_t(i)] > kPolishPlaced * zoomed)
                spread[size_t(i)] = SpreadOverOverlap(dense, bentF, bentLens, p, step);
            refusing[size_t(i)] =
                loops ? search(p, turns, f, lens, SearchAxes::Photo, whole, &dense) : moved[size_t(i)];
        });
        bool off = false;
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (!pairs[i].used)
                continue;
            // A pair carried from a layer above has no twins of this one:
            // its whole overlap is all that checks it here, and one that
            // agrees nowhere near its place was carried from a wrong match
            // (a row's last blurred petal, 720 pixels wide, joined 410
            // pixels off, its overlap correlating 0.01). So is a row's or
            // column's pair placed by fewer twins than a consensus needs,
            // where its features did not confirm the place: another row of
            // those petals came back 410 pixels off on a pair of three
            // twins, the whole overlap agreeing nowhere near. (Confirmed,
            // such a pair stands: one a subject walked through agrees
            // nowhere whole, and lies right.)
            if ((pairs[i].carried || few(i)) && !agrees[i])
                return StitchPairMismatch;
            // Such a pair whose overlap agrees about as well far from its
            // place slides along what it shows: nothing places it.
            if (unconfirmed(i) && std::isfinite(atPlace[i]) && alongRidge[i] >= atPlace[i] - kRidgeMargin)
                return StitchPairMismatch;
            // A row's or column's pair whose overlap agrees clearly better
            // ever further from its place slides along what it shows.
            if (!loops && climbed[i])
                return StitchPairMismatch;
            const bool last = round == kPolishRounds;
            if ((last || loops) && refusing[i] > kPolishMoved * zoomed)
                return StitchPairMismatch;
            if (repeated[i]) {
                if (last || repeatSpread[i].size() < 4 * 3)
                    return StitchPairMismatch;
                pairs[i].twins.swap(repeatSpread[i]);
                off = true;
                continue;
            }
            if (last || !(moved[i] > kPolishPlaced * zoomed))
                continue;
            off = true;
            if (spread[i].size() >= 4 * 3)
                pairs[i].twins.swap(spread[i]);
        }
        // Where the pairs have come to rest, one its features did not
        // confirm, placed by twins of its own, whose overlap agrees at its
        // place yet within kRidgeTwinsMargin as well (or better) along a
        // ridge: its twins slid along what it shows.
        for (size_t i = 0; i < pairs.size() && !off; ++i)
            if (pairs[i].used && unsure(i) && !unconfirmed(i) && atPlace[i] >= kRidgeFloor
                && alongRidge[i] >= atPlace[i] - kRidgeTwinsMargin)
                return StitchPairMismatch;
        if (!off)
            break;
        fit();
    }
    // Pairs placed by their overlaps must agree with the set fitted again.
    if (round > 0 && !agreeing())
        return StitchPairMismatch;

    job->m_dFocalLength = f;
    for (const BundlePair& p : pairs) {
        if (!placed[size_t(p.a)] || !placed[size_t(p.b)])
            continue;
        CStitchElement* e = &grid.m_pElements[p.a];
        const Mat3 relative = Mul(Transposed(turns[size_t(p.a)]), turns[size_t(p.b)]);
        CStitchTransform& t = p.where.horizontal ? e->m_RightTransform : e->m_LowerTransform;
        std::copy(relative.m, relative.m + 9, t.m_Matrix);
    }
    m_bSetFitted = true;
    return StitchOk;
}

CStitchAlign::BandSums CStitchAlign::SumBandAgreement(const Band& band, int margin, const double* u, const double* v,
                                                      const unsigned char* ok, const double* b, std::size_t n,
                                                      SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if ((kernel == SimdKernel::Avx2 || kernel == SimdKernel::Avx512) && SimdHasAvx2() && band.width > 0
        && std::int64_t(band.width) * band.height < (std::int64_t(1) << 31))
        return SumAgreementAvx2(band, margin, u, v, ok, b, n);
#else
    (void)kernel;
#endif
    return SumAgreementRange(band, margin, u, v, ok, b, 0, n, BandSums());
}

void CStitchAlign::AddNormalRows(NormalShare& share, const double* jac, std::size_t n, const double* weights,
                                 const double* r0, std::size_t from, std::size_t to, SimdKernel kernel)
{
#ifdef STITCH_AVX2_KERNELS
    if (kernel == SimdKernel::Avx512 && SimdHasAvx512()) {
        AddPairRowsAvx512(share, jac, n, weights, r0, from, to);
        return;
    }
#else
    (void)kernel;
#endif
    for (std::size_t k = from; k < to; ++k)
        AddPairRowPlain(share, jac + k * n, weights[k / 2], r0[k]);
}
