#include "stitch/align/CStitchAlign.h"

#include "stitch/geometry/CCoordinate.h"

#include "stitch/image/CImage.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"
#include "stitch/pyramid/CStitchPyramid.h"
#include "stitch/threads/StitchThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A rectangle of a layer bitmap in grey, (blue + 2 green + red) / 4 per
// pixel, read by the bitmap's coordinates.
struct Grey
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<float> values;

    // Columns left..right and rows top..bottom, kept inside the bitmap.
    void Take(const CImage& image, int x0, int y0, int x1, int y1)
    {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, image.Header()->biWidth - 1), y1 = std::min(y1, std::abs(image.Header()->biHeight) - 1);
        left = x0, top = y0;
        width = std::max(x1 - x0 + 1, 0), height = std::max(y1 - y0 + 1, 0);
        values.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const unsigned char* p = image.Bits() + std::int64_t(top + y) * image.Stride() + 3 * left;
            float* out = values.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x, p += 3)
                out[x] = (p[0] + 2.0f * p[1] + p[2]) * 0.25f;
        }
    }

    float At(int x, int y) const { return values[size_t(y - top) * size_t(width) + size_t(x - left)]; }
};

// The layer bitmap of an element, locked while the holder lives.
class LayerHold
{
public:
    LayerHold(CStitchElement* element, int layer)
        : m_pElement(element)
        , m_lLayer(layer)
    {
        void* handle = element->m_Pyramid.LockHDib(layer);
        m_bHeld = handle != nullptr;
        m_bOk = m_bHeld && m_Image.Attach(handle) == 0 && m_Image.Lock() == 0;
        m_bLocked = m_bOk;
        // Only a 24-bit bitmap with pixels is read.
        const auto* header = m_bOk ? m_Image.Header() : nullptr;
        m_bOk = header && header->biBitCount == 24 && header->biWidth > 0 && header->biHeight != 0;
    }
    ~LayerHold()
    {
        if (m_bLocked)
            m_Image.Unlock();
        m_Image.Detach();
        if (m_bHeld)
            m_pElement->m_Pyramid.UnlockHDib(m_lLayer);
    }
    LayerHold(const LayerHold&) = delete;
    LayerHold& operator=(const LayerHold&) = delete;

    bool Ok() const { return m_bOk; }
    CImage& Image() { return m_Image; }

private:
    CStitchElement* m_pElement;
    int m_lLayer;
    CImage m_Image;
    bool m_bHeld = false;
    bool m_bOk = false;
    bool m_bLocked = false;
};

// Sums of a plane and of its validity over boxes, from integral tables.
class BoxSums
{
public:
    BoxSums(const std::vector<float>& values, const std::vector<unsigned char>& valid, int width, int height)
        : m_lWidth(width)
        , m_Sum(size_t(width + 1) * size_t(height + 1), 0.0)
        , m_Count(size_t(width + 1) * size_t(height + 1), 0)
    {
        for (int y = 0; y < height; ++y) {
            double row = 0.0;
            int rowCount = 0;
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                if (valid[i]) {
                    row += values[i];
                    ++rowCount;
                }
                m_Sum[Index(x + 1, y + 1)] = m_Sum[Index(x + 1, y)] + row;
                m_Count[Index(x + 1, y + 1)] = m_Count[Index(x + 1, y)] + rowCount;
            }
        }
    }

    // Whether every pixel of the box of half-size r around (x, y) is valid
    // (the caller keeps the box inside the plane).
    bool Full(int x, int y, int r) const
    {
        const int x0 = x - r, y0 = y - r, x1 = x + r + 1, y1 = y + r + 1;
        return m_Count[Index(x1, y1)] - m_Count[Index(x0, y1)] - m_Count[Index(x1, y0)] + m_Count[Index(x0, y0)]
               == (2 * r + 1) * (2 * r + 1);
    }
    // The mean over that box, every pixel of it valid.
    double Mean(int x, int y, int r) const
    {
        const int x0 = x - r, y0 = y - r, x1 = x + r + 1, y1 = y + r + 1;
        return (m_Sum[Index(x1, y1)] - m_Sum[Index(x0, y1)] - m_Sum[Index(x1, y0)] + m_Sum[Index(x0, y0)])
               / double((2 * r + 1) * (2 * r + 1));
    }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(m_lWidth + 1) + size_t(x); }

    int m_lWidth;
    std::vector<double> m_Sum;
    std::vector<int> m_Count;
};

// The neighbour of a pair carried into its element through the pair's
// model on a layer, over the neighbour's part the element sees: the
// element's grey there (carried) and the neighbour's own (seen), both
// valid where both is set. Empty (no width) where nothing is carried.
struct CarriedPair
{
    CStitchElement* element = nullptr;
    // The neighbour's pixels worked on: width x height from (left, top).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<float> carried;
    std::vector<float> seen;
    std::vector<unsigned char> both;
};

// Element (col, row) and its right (horizontal; a ring's last column wraps
// round) or lower neighbour; false, both null, where either is missing or
// the pair is an element with itself.
bool PairElements(const CStitchOptions* job, int col, int row, bool horizontal, CStitchElement** e,
                  CStitchElement** n)
{
    const CStitchMatrix& grid = job->m_Matrix;
    const bool ring = grid.m_Style == StitchStyle360;
    const int ncol = horizontal ? (ring ? (col + 1) % std::max(grid.m_lCols, 1) : col + 1) : col;
    const int nrow = horizontal ? row : row + 1;
    *e = grid.GetElement(col, row);
    *n = grid.GetElement(ncol, nrow);
    if (*e && *n && *e != *n)
        return true;
    *e = *n = nullptr;
    return false;
}

// A pair's model with the neighbour turned by `turn` radians about its own
// axis: its rays turned before the model takes them.
CStitchTransform TurnedModel(const CStitchTransform& model, double turn)
{
    CStitchTransform roll;
    double axis[3] = {0.0, 0.0, 1.0};
    CCoordinate::AxisAngle2UOM(axis, roll.m_Matrix, turn);
    return model.Multiple(&roll);
}

// CarryNeighbour on layer bitmaps the caller holds (imageA the element's,
// imageB the neighbour's): it only reads them, so that pairs can be carried
// side by side.
int CarryHeld(const CStitchOptions* job, CStitchElement* e, CStitchElement* n, bool horizontal, int layer, double du,
              double dv, double turn, const CImage& imageA, const CImage& imageB, CarriedPair* out)
{
    *out = CarriedPair();
    out->element = e;
    struct
    {
        int width, height;
    } b{imageB.Header()->biWidth, std::abs(imageB.Header()->biHeight)},
        sizeA{imageA.Header()->biWidth, std::abs(imageA.Header()->biHeight)};

    // Where each of the neighbour's pixels lies in the element under the
    // pair's model, and the element's grey there.
    const CStitchTransform& model = horizontal ? e->m_RightTransform : e->m_LowerTransform;
    const double zoom = std::ldexp(1.0, layer);
    const bool telephoto = job->m_Method == StitchMethodTelephoto;
    // A telephoto map has no axis to turn about.
    const CStitchTransform turned = turn != 0.0 && !telephoto ? TurnedModel(model, turn) : model;
    const double* m = turned.m_Matrix;
    // A telephoto map's shift is in pixels of the layer it was last fitted on.
    const double shiftScale = std::ldexp(1.0, std::max(job->m_lWorkingLayer, 0) - layer);
    const double f = -job->m_dFocalLength / zoom;
    const double cxA = (e->m_Pyramid.m_lWidth - 1) / 2.0 / zoom, cyA = (e->m_Pyramid.m_lHeight - 1) / 2.0 / zoom;
    const double cxB = (n->m_Pyramid.m_lWidth - 1) / 2.0 / zoom, cyB = (n->m_Pyramid.m_lHeight - 1) / 2.0 / zoom;
    if (!telephoto && !(std::isfinite(f) && f < 0.0))
        return StitchOk; // no focal length: nothing carried
    // The element's pixel under the model for the neighbour's (x, y); false
    // outside the element or behind its camera.
    auto carry = [&](int x, int y, double* u, double* v) {
        if (telephoto) {
            *u = m[0] * x + m[1] * y + m[2] * shiftScale + du;
            *v = m[3] * x + m[4] * y + m[5] * shiftScale + dv;
        } else {
            const double ray[3] = {x - cxB, y - cyB, f};
            const double wx = m[0] * ray[0] + m[1] * ray[1] + m[2] * ray[2];
            const double wy = m[3] * ray[0] + m[4] * ray[1] + m[5] * ray[2];
            const double wz = m[6] * ray[0] + m[7] * ray[1] + m[8] * ray[2];
            if (!(wz < 0.0))
                return false;
            *u = wx / wz * f + cxA + du;
            *v = wy / wz * f + cyA + dv;
        }
        return *u >= 0.0 && *v >= 0.0 && *u < sizeA.width - 1 && *v < sizeA.height - 1;
    };
    // Only the neighbour's part that the element sees is worked on: found
    // on every fourth pixel, widened by that step.
    constexpr int kStep = 4;
    int left = b.width, top = b.height, right = -1, bottom = -1;
    double uMin = sizeA.width, vMin = sizeA.height, uMax = -1.0, vMax = -1.0;
    for (int y = 0; y < b.height; y += kStep)
        for (int x = 0; x < b.width; x += kStep) {
            double u, v;
            if (!carry(x, y, &u, &v))
                continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            uMin = std::min(uMin, u), vMin = std::min(vMin, v), uMax = std::max(uMax, u), vMax = std::max(vMax, v);
        }
    if (right < 0)
        return StitchOk; // nothing in common
    // The element's side, wide enough for any scale a model of a pair has.
    Grey a;
    a.Take(imageA, int(uMin) - 2 * kStep, int(vMin) - 2 * kStep, int(uMax) + 2 * kStep + 1, int(vMax) + 2 * kStep + 1);
    left = std::max(left - kStep, 0), top = std::max(top - kStep, 0);
    right = std::min(right + kStep, b.width - 1), bottom = std::min(bottom + kStep, b.height - 1);
    const int w = right - left + 1, h = bottom - top + 1;
    out->left = left, out->top = top, out->width = w, out->height = h;
    std::vector<float>& carried = out->carried;
    std::vector<float>& seen = out->seen;
    std::vector<unsigned char>& both = out->both;
    carried.assign(size_t(w) * size_t(h), 0.0f), seen.assign(size_t(w) * size_t(h), 0.0f);
    both.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* p = imageB.Bits() + std::int64_t(top + y) * imageB.Stride() + 3 * left;
        // Along a row the model's terms grow by one column's share each.
        const double rx = left - cxB, ry = top + y - cyB;
        double wx = telephoto ? m[0] * left + m[1] * (top + y) + m[2] * shiftScale : m[0] * rx + m[1] * ry + m[2] * f;
        double wy = telephoto ? m[3] * left + m[4] * (top + y) + m[5] * shiftScale : m[3] * rx + m[4] * ry + m[5] * f;
        double wz = telephoto ? -1.0 : m[6] * rx + m[7] * ry + m[8] * f;
        for (int x = 0; x < w; ++x, p += 3, wx += m[0], wy += m[3], wz += telephoto ? 0.0 : m[6]) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            seen[i] = (p[0] + 2.0f * p[1] + p[2]) * 0.25f;
            if (!(wz < 0.0))
                continue; // behind the element's camera
            const double u = (telephoto ? wx : wx / wz * f + cxA) + du, v = (telephoto ? wy : wy / wz * f + cyA) + dv;
            if (!(u >= a.left && v >= a.top && u < a.left + a.width - 1 && v < a.top + a.height - 1))
                continue;
            const int ix = int(u), iy = int(v);
            const float fx = float(u - ix), fy = float(v - iy);
            const float upper = a.At(ix, iy) + (a.At(ix + 1, iy) - a.At(ix, iy)) * fx;
            const float lower = a.At(ix, iy + 1) + (a.At(ix + 1, iy + 1) - a.At(ix, iy + 1)) * fx;
            carried[i] = upper + (lower - upper) * fy;
            both[i] = 1;
        }
    }
    return StitchOk;
}

// The pair of element (col, row) and its right or lower neighbour, the
// model moved by (du, dv) pixels of the layer in the element and the
// neighbour turned by `turn` radians about its axis. 0, or -3 when either is
// missing or a layer bitmap cannot be had.
int CarryNeighbour(const CStitchOptions* job, int col, int row, bool horizontal, int layer, double du, double dv,
                   double turn, CarriedPair* out)
{
    CStitchElement* e = nullptr;
    CStitchElement* n = nullptr;
    if (!out || !PairElements(job, col, row, horizontal, &e, &n) || layer < 0)
        return StitchBadArgument;
    *out = CarriedPair();
    out->element = e;
    // Both layers are read in place, and only where the two overlap.
    LayerHold holdA(e, layer), holdB(n, layer);
    if (!holdA.Ok() || !holdB.Ok())
        return StitchBadArgument;
    return CarryHeld(job, e, n, horizontal, layer, du, dv, turn, holdA.Image(), holdB.Image(), out);
}

// The agreement figures of a carried pair, all but kept.
void JudgeCarried(const CarriedPair& pair, CStitchAlign::PairAgreement* out)
{
    using Align = CStitchAlign;
    const int w = pair.width, h = pair.height;
    const std::vector<float>& carried = pair.carried;
    const std::vector<float>& seen = pair.seen;
    const std::vector<unsigned char>& both = pair.both;
    // The detail band of both over the common pixels, gathered over the
    // whole overlap and over cells of it.
    const BoxSums sumsA(carried, both, w, h), sumsB(seen, both, w, h);
    constexpr int kFine = 2, kCoarse = 8, kCell = 16;
    struct Moments
    {
        double a = 0.0, b = 0.0, ab = 0.0, aa = 0.0, bb = 0.0;
        int n = 0;
        void Add(const Moments& m)
        {
            a += m.a, b += m.b, ab += m.ab, aa += m.aa, bb += m.bb, n += m.n;
        }
        // Correlation and the smaller standard deviation.
        void Judge(double* correlation, double* detail) const
        {
            const double varA = aa / n - (a / n) * (a / n), varB = bb / n - (b / n) * (b / n);
            *detail = std::sqrt(std::max(0.0, std::min(varA, varB)));
            *correlation = varA > 0.0 && varB > 0.0 ? (ab / n - (a / n) * (b / n)) / std::sqrt(varA * varB) : 0.0;
        }
    };
    const int cellsX = (w + kCell - 1) / kCell, cellsY = (h + kCell - 1) / kCell;
    std::vector<Moments> cells(size_t(cellsX) * size_t(cellsY));
    for (int y = kCoarse; y < h - kCoarse; ++y)
        for (int x = kCoarse; x < w - kCoarse; ++x) {
            // Both planes share their valid pixels, and the fine box lies
            // inside the coarse one.
            if (!both[size_t(y) * size_t(w) + size_t(x)] || !sumsA.Full(x, y, kCoarse))
                continue;
            const double da = sumsA.Mean(x, y, kFine) - sumsA.Mean(x, y, kCoarse);
            const double db = sumsB.Mean(x, y, kFine) - sumsB.Mean(x, y, kCoarse);
            Moments& m = cells[size_t(y / kCell) * size_t(cellsX) + size_t(x / kCell)];
            m.a += da, m.b += db, m.ab += da * db, m.aa += da * da, m.bb += db * db, ++m.n;
        }
    Moments all;
    std::vector<std::pair<double, int>> textured; // correlation, samples
    for (const Moments& m : cells) {
        all.Add(m);
        double correlation, detail;
        if (m.n < kCell * kCell / 2)
            continue;
        m.Judge(&correlation, &detail);
        if (detail >= Align::kMinimumDetail)
            textured.emplace_back(correlation, m.n);
    }
    out->samples = all.n;
    if (all.n == 0)
        return;
    all.Judge(&out->correlation, &out->detail);
    std::sort(textured.begin(), textured.end());
    int total = 0;
    for (const auto& t : textured)
        total += t.second;
    out->weakest = out->correlation;
    for (int running = 0, i = 0; i < int(textured.size()); ++i) {
        running += textured[size_t(i)].second;
        if (4 * running >= total) {
            out->weakest = textured[size_t(i)].first;
            break;
        }
    }
    int agreeing = 0, close = 0;
    for (const auto& t : textured) {
        if (t.first >= Align::kCellAgreement)
            agreeing += t.second;
        if (t.first >= Align::kCellClose)
            close += t.second;
    }
    // An overlap too thin for a whole cell counts as one.
    out->agreeing = total > 0 ? double(agreeing) / total : out->correlation >= Align::kCellAgreement ? 1.0 : 0.0;
    out->close = total > 0 ? double(close) / total : out->correlation >= Align::kCellClose ? 1.0 : 0.0;
    out->judged = all.n >= Align::kMinimumSamples && out->detail >= Align::kJudgedDetail;
}

// The neighbour's pixels moved by (dx, dy) pixels of the layer into the
// element, as CarryNeighbour without a model: 0, or -3 when a layer bitmap
// cannot be had.
int CarryShifted(CStitchElement* e, CStitchElement* n, int layer, int dx, int dy, CarriedPair* out)
{
    *out = CarriedPair();
    out->element = e;
    LayerHold holdA(e, layer), holdB(n, layer);
    if (!holdA.Ok() || !holdB.Ok())
        return StitchBadArgument;
    const CImage& imageA = holdA.Image();
    const CImage& imageB = holdB.Image();
    const int widthA = imageA.Header()->biWidth, heightA = std::abs(imageA.Header()->biHeight);
    const int widthB = imageB.Header()->biWidth, heightB = std::abs(imageB.Header()->biHeight);
    const int left = std::max(0, -dx), top = std::max(0, -dy);
    const int right = std::min(widthB, widthA - dx), bottom = std::min(heightB, heightA - dy);
    if (right - left < 1 || bottom - top < 1)
        return StitchOk;
    Grey a, b;
    a.Take(imageA, left + dx, top + dy, right - 1 + dx, bottom - 1 + dy);
    b.Take(imageB, left, top, right - 1, bottom - 1);
    out->width = b.width, out->height = b.height;
    out->carried = std::move(a.values);
    out->seen = std::move(b.values);
    out->both.assign(out->seen.size(), 1);
    return StitchOk;
}

} // namespace

int CStitchAlign::LayerWithin(int size) const
{
    const CStitchOptions* job = m_pOptions;
    int longest = 0;
    for (int i = 0; i < job->m_Matrix.m_lCount && job->m_Matrix.m_pElements; ++i) {
        const CStitchPyramid& p = job->m_Matrix.m_pElements[i].m_Pyramid;
        longest = std::max({longest, p.m_lWidth, p.m_lHeight});
    }
    int layer = std::max(job->m_lWorkingLayer, 0);
    while (layer < job->m_lDeepestLayer && (longest >> layer) > size)
        ++layer;
    return layer;
}

namespace {

// The agreement figures of a carried pair, kept among them.
void JudgePair(const CarriedPair& pair, bool horizontal, CStitchAlign::PairAgreement* out)
{
    JudgeCarried(pair, out);
    const CStitchElement* e = pair.element;
    const PointTwinList& twins = horizontal ? e->m_RightTwins : e->m_LowerTwins;
    out->kept = twins.m_lMatched >= twins.m_lCount && twins.m_lMatched > 0 ? double(twins.m_lCount) / twins.m_lMatched
                                                                           : -1.0;
}

// The layer bitmaps of several pairs, locked on the constructing thread,
// each element's once, and held while the pairs are carried side by side:
// carrying only reads them.
class HeldPairs
{
public:
    HeldPairs(const CStitchOptions* job, const std::vector<NeighbourPair>& pairs, int layer)
        : m_pJob(job)
        , m_lLayer(layer)
        , m_Pairs(pairs.size())
    {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const NeighbourPair& p = pairs[i];
            Pair& h = m_Pairs[i];
            h.horizontal = p.horizontal;
            if (!PairElements(job, p.col, p.row, p.horizontal, &h.e, &h.n) || layer < 0) {
                h.e = h.n = nullptr;
                continue;
            }
            for (CStitchElement* element : {h.e, h.n}) {
                std::unique_ptr<LayerHold>& hold = m_Holds[element];
                if (!hold)
                    hold = std::make_unique<LayerHold>(element, layer);
            }
        }
    }

    // CarryNeighbour of pair i, its model moved by (du, dv) and turned.
    int Carry(size_t i, double du, double dv, double turn, CarriedPair* out) const
    {
        const Pair& h = m_Pairs[i];
        if (!h.e)
            return StitchBadArgument;
        LayerHold& a = *m_Holds.at(h.e);
        LayerHold& b = *m_Holds.at(h.n);
        if (!a.Ok() || !b.Ok())
            return StitchBadArgument;
        return CarryHeld(m_pJob, h.e, h.n, h.horizontal, m_lLayer, du, dv, turn, a.Image(), b.Image(), out);
    }

private:
    struct Pair
    {
        CStitchElement* e = nullptr;
        CStitchElement* n = nullptr;
        bool horizontal = true;
    };
    const CStitchOptions* m_pJob;
    int m_lLayer;
    std::vector<Pair> m_Pairs;
    std::map<CStitchElement*, std::unique_ptr<LayerHold>> m_Holds;
};

constexpr double kNotShared = -1.0;

// The root mean square difference of a carried pair's two images' broad
// band, the neighbour's exposure matched to the element's; kNotShared when
// the two share too few pixels.
double BroadDifferenceOf(const CarriedPair& pair)
{
    using Align = CStitchAlign;
    if (pair.width == 0)
        return kNotShared;
    const int w = pair.width, h = pair.height;
    const BoxSums sumsA(pair.carried, pair.both, w, h), sumsB(pair.seen, pair.both, w, h);
    double a = 0.0, b = 0.0, ab = 0.0, aa = 0.0, bb = 0.0;
    int n = 0;
    for (int y = Align::kBroadRadius; y < h - Align::kBroadRadius; ++y)
        for (int x = Align::kBroadRadius; x < w - Align::kBroadRadius; ++x) {
            if (!pair.both[size_t(y) * size_t(w) + size_t(x)] || !sumsA.Full(x, y, Align::kBroadRadius))
                continue;
            const double da = sumsA.Mean(x, y, Align::kBroadRadius), db = sumsB.Mean(x, y, Align::kBroadRadius);
            a += da, b += db, ab += da * db, aa += da * da, bb += db * db, ++n;
        }
    if (n < Align::kMinimumSamples)
        return kNotShared;
    const double gain = b > 0.0 ? a / b : 1.0;
    return std::sqrt(std::max(0.0, (aa - 2.0 * gain * ab + gain * gain * bb) / n));
}

// BroadDifferenceOf the pair with the model moved by (du, dv) and turned by
// `turn`, the pair carried by `carry` as in DipOf.
template <typename Carry>
double BroadDifference(const Carry& carry, double du, double dv, double turn)
{
    CarriedPair pair;
    return carry(du, dv, turn, &pair) ? kNotShared : BroadDifferenceOf(pair);
}

// Whether one of the nearer moves and turns a guessed place is judged
// against (see CStitchAlign::PlacementDip) meets more closely than `here`,
// the broad difference in place, allows; the closest such move then goes
// to (du, dv, turn).
template <typename Carry>
bool MeetsCloserNearby(const Carry& carry, double here, double* du, double* dv, double* turn)
{
    using Align = CStitchAlign;
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    double best = kNotShared;
    for (int t = -2; t <= 2; ++t)
        for (int v = -2; v <= 2; ++v)
            for (int u = -2; u <= 2; ++u) {
                if (t == 0 && u == 0 && v == 0)
                    continue;
                const double mu = u * Align::kDipNearStep, mv = v * Align::kDipNearStep;
                const double mt = t * Align::kDipTurnStep * kDegree;
                const double moved = BroadDifference(carry, mu, mv, mt);
                if (moved >= 0.0 && (best < 0.0 || moved < best))
                    best = moved, *du = mu, *dv = mv, *turn = mt;
            }
    return here >= 0.0 && best >= 0.0 && best < Align::kDipNearShare * std::max(here, Align::kDifferenceFloor);
}

// How plainly a pair's model puts the neighbour where the broad shapes
// meet (see CStitchAlign::PlacementDip), the pair carried by `carry`
// (du, dv, turn, CarriedPair*) -> code.
template <typename Carry>
double DipOf(bool horizontal, const Carry& carry)
{
    using Align = CStitchAlign;
    auto difference = [&](double du, double dv) { return BroadDifference(carry, du, dv, 0.0); };
    const double here = difference(0.0, 0.0);
    if (here < 0.0)
        return 0.0;
    double nearest = kNotShared;
    for (const int s : {-Align::kPlacementShift, Align::kPlacementShift})
        for (const bool along : {true, false}) {
            const bool acrossColumns = along == horizontal;
            const double moved = difference(acrossColumns ? s : 0.0, acrossColumns ? 0.0 : s);
            if (moved >= 0.0 && (nearest < 0.0 || moved < nearest))
                nearest = moved;
        }
    if (nearest < 0.0)
        return 0.0;
    const double dip = nearest / std::max(here, Align::kDifferenceFloor);
    if (dip < Align::kMinimumDip)
        return dip;
    // A place the moves above leave clearly lowest can still lie a few
    // pixels or a turn of the camera from where the shapes meet: a guessed
    // place has no turn of its own, and hand-held photos do. A nearer move
    // or turn that meets more closely says the place is not theirs.
    double du = 0.0, dv = 0.0, turn = 0.0;
    return MeetsCloserNearby(carry, here, &du, &dv, &turn) ? 0.0 : dip;
}

} // namespace

int CStitchAlign::MeasurePair(int col, int row, bool horizontal, int layer, PairAgreement* out)
{
    if (!out)
        return StitchBadArgument;
    *out = PairAgreement();
    CarriedPair pair;
    if (const int code = CarryNeighbour(m_pOptions, col, row, horizontal, layer, 0.0, 0.0, 0.0, &pair))
        return code;
    if (pair.width == 0)
        return StitchOk; // nothing carried, nothing judged
    JudgePair(pair, horizontal, out);
    return StitchOk;
}

void CStitchAlign::MeasurePairs(const std::vector<NeighbourPair>& pairs, int layer, std::vector<int>* codes,
                                std::vector<PairAgreement>* out, const std::function<void(size_t)>& first)
{
    out->assign(pairs.size(), PairAgreement());
    const HeldPairs held(m_pOptions, pairs, layer);
    codes->assign(pairs.size(), StitchOk);
    StitchThreads::For(int(pairs.size()), [&](int i) {
        if (first)
            first(size_t(i));
        CarriedPair pair;
        int& code = (*codes)[size_t(i)];
        code = held.Carry(size_t(i), 0.0, 0.0, 0.0, &pair);
        if (code == StitchOk && pair.width > 0)
            JudgePair(pair, pairs[size_t(i)].horizontal, &(*out)[size_t(i)]);
    });
}

bool CStitchAlign::Refused(const PairAgreement& agreement)
{
    if (!agreement.judged)
        return false;
    if (agreement.agreeing < kMinimumAgreeing)
        return true;
    // A quarter or more of the overlap's detail correlating not at all
    // leaves the part that agrees closely to say which side moved.
    if (agreement.weakest <= 0.0 && agreement.close < kMinimumCloseUncorrelated)
        return true;
    return agreement.close < kMinimumClose;
}

int CStitchAlign::VerifyPairs()
{
    CStitchOptions* job = m_pOptions;
    const CStitchMatrix& grid = job->m_Matrix;
    const int layer = AgreementLayer();
    m_PairJudged.assign(size_t(std::max(grid.m_lCols * grid.m_lRows, 0)) * 2, -1);
    m_PairClose.assign(m_PairJudged.size(), -1.0);
    // The pairs to judge, in the order their verdicts count: the first
    // refused or unmeasurable one decides. A tile pair without twins has
    // no model of its own.
    std::vector<NeighbourPair> checks;
    auto want = [&](int col, int row, bool horizontal) {
        CStitchElement* e = nullptr;
        CStitchElement* n = nullptr;
        if (!PairElements(job, col, row, horizontal, &e, &n)
            || (horizontal ? e->m_RightTwins.m_lCount : e->m_LowerTwins.m_lCount) == 0)
            return;
        NeighbourPair p;
        p.col = col, p.row = row, p.horizontal = horizontal;
        checks.push_back(p);
    };
    for (int row = 0; row < grid.m_lRows; ++row)
        for (int col = 0; col + 1 < grid.m_lCols; ++col)
            want(col, row, true);
    for (int col = 0; col < grid.m_lCols; ++col)
        for (int row = 0; row + 1 < grid.m_lRows; ++row)
            want(col, row, false);
    if (grid.m_Style == StitchStyle360 && grid.m_lCols > 1)
        want(grid.m_lCols - 1, 0, true);
    std::vector<int> codes;
    std::vector<PairAgreement> agreements;
    MeasurePairs(checks, layer, &codes, &agreements);
    for (size_t i = 0; i < checks.size(); ++i) {
        if (codes[i] != StitchOk)
            return codes[i];
        const NeighbourPair& p = checks[i];
        const PairAgreement& agreement = agreements[i];
        const size_t slot = PairSlot(p.col, p.row, p.horizontal);
        if (slot < m_PairJudged.size())
            m_PairJudged[slot] = agreement.judged || agreement.samples == 0 ? 1 : 0;
        if (slot < m_PairClose.size() && agreement.judged)
            m_PairClose[slot] = agreement.close;
        // Faint detail in a pair block matching found nothing in says
        // more about the want of detail than about two places: such a pair
        // is left to RequireMatchedPairs, which names its photos.
        const CStitchElement* e = grid.GetElement(p.col, p.row);
        const bool measured = p.horizontal ? e->m_bRightMeasured : e->m_bLowerMeasured;
        if (!measured && agreement.detail < kMinimumDetail)
            continue;
        if (Refused(agreement))
            return StitchPairMismatch;
    }
    return StitchOk;
}

double CStitchAlign::PlacementDip(int col, int row, bool horizontal, int layer)
{
    return DipOf(horizontal, [&](double du, double dv, double turn, CarriedPair* pair) {
        return CarryNeighbour(m_pOptions, col, row, horizontal, layer, du, dv, turn, pair);
    });
}

std::vector<double> CStitchAlign::PlacementDips(const std::vector<NeighbourPair>& pairs, int layer)
{
    std::vector<double> dips(pairs.size(), 0.0);
    const HeldPairs held(m_pOptions, pairs, layer);
    StitchThreads::For(int(pairs.size()), [&](int i) {
        dips[size_t(i)] = DipOf(pairs[size_t(i)].horizontal, [&](double du, double dv, double turn, CarriedPair* pair) {
            return held.Carry(size_t(i), du, dv, turn, pair);
        });
    });
    return dips;
}

namespace {

// The pair's model (element e, its right or lower neighbour n) moved as
// CarryHeld carries it moved: the neighbour turned by `turn` about its
// axis, then the middle of the pixels both share on `layer` (as `pair`
// carried them in place) moved by (du, dv) pixels in the element.
void MoveModel(const CStitchOptions* job, CStitchElement* e, const CStitchElement* n, bool horizontal, int layer,
               const CarriedPair& pair, double du, double dv, double turn)
{
    CStitchTransform& model = horizontal ? e->m_RightTransform : e->m_LowerTransform;
    const double zoom = std::ldexp(1.0, layer);
    const double f = -job->m_dFocalLength / zoom;
    const double cxB = (n->m_Pyramid.m_lWidth - 1) / 2.0 / zoom, cyB = (n->m_Pyramid.m_lHeight - 1) / 2.0 / zoom;
    const CStitchTransform turned = TurnedModel(model, turn);
    double sx = 0.0, sy = 0.0;
    std::int64_t k = 0;
    for (int y = 0; y < pair.height; ++y)
        for (int x = 0; x < pair.width; ++x)
            if (pair.both[size_t(y) * size_t(pair.width) + size_t(x)])
                sx += pair.left + x, sy += pair.top + y, ++k;
    if (k == 0)
        return;
    const double ray[3] = {sx / double(k) - cxB, sy / double(k) - cyB, f};
    double w[3];
    turned.MultipleVector(ray, w);
    if (!(w[2] < 0.0))
        return;
    // The element's ray through the middle now and through where it moves
    // (each a positive multiple of the model's ray there), and the turn of
    // the element's frame from one to the other.
    const double u = w[0] / w[2] * f, v = w[1] / w[2] * f;
    const double from[3] = {u, v, f}, to[3] = {u + du, v + dv, f};
    double axis[3];
    CCoordinate::CrossProduct(from, to, axis);
    const double sine = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double cosine = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
    if (!(sine > 1e-12 * cosine)) {
        model = turned;
        return;
    }
    CStitchTransform shift;
    CCoordinate::AxisAngle2UOM(axis, shift.m_Matrix, std::atan2(sine, cosine));
    model = shift.Multiple(&turned);
}

} // namespace

std::vector<bool> CStitchAlign::SettleGuessedPlaces(const std::vector<NeighbourPair>& pairs, int layer)
{
    CStitchOptions* job = m_pOptions;
    std::vector<bool> moved(pairs.size(), false);
    if (job->m_Method == StitchMethodTelephoto || !(job->m_dFocalLength > 0.0) || pairs.empty())
        return moved;
    const HeldPairs held(job, pairs, layer);
    // Each pair moves only its own model. (A vector<bool> packs its bits,
    // so the pairs' flags are gathered apart.)
    std::vector<char> steps(pairs.size(), 0);
    StitchThreads::For(int(pairs.size()), [&](int i) {
        const NeighbourPair& p = pairs[size_t(i)];
        CStitchElement* e = nullptr;
        CStitchElement* n = nullptr;
        if (!PairElements(job, p.col, p.row, p.horizontal, &e, &n))
            return;
        auto carry = [&](double du, double dv, double turn, CarriedPair* pair) {
            return held.Carry(size_t(i), du, dv, turn, pair);
        };
        for (int round = 0; round < kSettleRounds; ++round) {
            CarriedPair pair;
            if (carry(0.0, 0.0, 0.0, &pair) || pair.width == 0)
                return;
            double du = 0.0, dv = 0.0, turn = 0.0;
            if (!MeetsCloserNearby(carry, BroadDifferenceOf(pair), &du, &dv, &turn))
                return;
            MoveModel(job, e, n, p.horizontal, layer, pair, du, dv, turn);
            steps[size_t(i)] = 1;
        }
    });
    for (size_t i = 0; i < pairs.size(); ++i)
        moved[i] = steps[i] != 0;
    return moved;
}

int CStitchAlign::MeasureShift(CStitchElement* e, CStitchElement* n, int layer, int dx, int dy, PairAgreement* out)
{
    if (!out || !e || !n || e == n || layer < 0)
        return StitchBadArgument;
    *out = PairAgreement();
    CarriedPair pair;
    if (const int code = CarryShifted(e, n, layer, dx, dy, &pair))
        return code;
    if (pair.width > 0)
        JudgeCarried(pair, out);
    return StitchOk;
}

namespace {

// The band of a layer's grey (see LayerBands).
void GreyBand(const Grey& grey, int fine, int coarse, std::vector<float>* band, int* width, int* height)
{
    const int w = grey.width, h = grey.height;
    std::vector<double> sum(size_t(w + 1) * size_t(h + 1), 0.0);
    for (int y = 0; y < h; ++y) {
        double row = 0.0;
        for (int x = 0; x < w; ++x) {
            row += grey.values[size_t(y) * size_t(w) + size_t(x)];
            sum[size_t(y + 1) * size_t(w + 1) + size_t(x + 1)] = sum[size_t(y) * size_t(w + 1) + size_t(x + 1)] + row;
        }
    }
    // The mean over a box, cut at the edges.
    auto mean = [&](int x, int y, int r) {
        const int x0 = std::max(x - r, 0), y0 = std::max(y - r, 0);
        const int x1 = std::min(x + r + 1, w), y1 = std::min(y + r + 1, h);
        const auto at = [&](int i, int j) { return sum[size_t(j) * size_t(w + 1) + size_t(i)]; };
        return (at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) / double((x1 - x0) * (y1 - y0));
    };
    // Away from the edges both boxes are whole: the same sums without
    // the cuts (most of the band).
    const double fineArea = double((2 * fine + 1) * (2 * fine + 1));
    const double coarseArea = double((2 * coarse + 1) * (2 * coarse + 1));
    const int reach = std::max(fine, coarse);
    band->resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        float* out = band->data() + size_t(y) * size_t(w);
        const bool inside = y >= reach && y + reach < h;
        for (int x = 0; x < w; ++x) {
            if (inside && x >= reach && x + reach < w) {
                const double* top = sum.data() + size_t(y) * size_t(w + 1) + size_t(x);
                const size_t stride = size_t(w + 1);
                const double* fineUp = top - size_t(fine) * stride - size_t(fine);
                const double* fineDown = top + size_t(fine + 1) * stride - size_t(fine);
                const double* coarseUp = top - size_t(coarse) * stride - size_t(coarse);
                const double* coarseDown = top + size_t(coarse + 1) * stride - size_t(coarse);
                const double fineMean =
                    (fineDown[2 * fine + 1] - fineDown[0] - fineUp[2 * fine + 1] + fineUp[0]) / fineArea;
                const double coarseMean =
                    (coarseDown[2 * coarse + 1] - coarseDown[0] - coarseUp[2 * coarse + 1] + coarseUp[0])
                    / coarseArea;
                out[x] = float(fineMean - coarseMean);
            } else {
                out[x] = float(mean(x, y, fine) - mean(x, y, coarse));
            }
        }
    }
    *width = w, *height = h;
}

} // namespace

bool CStitchAlign::LayerBands(const std::vector<CStitchElement*>& elements, int layer, int fine, int coarse,
                              std::vector<Band>* bands)
{
    bands->assign(elements.size(), Band());
    // The layers are locked on this thread (locking one may call the host),
    // each once however often it is listed, then read and worked into bands
    // side by side.
    std::vector<std::unique_ptr<LayerHold>> holds;
    std::vector<LayerHold*> of(elements.size(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto first = std::find(elements.begin(), elements.begin() + std::ptrdiff_t(i), elements[i]);
        if (first != elements.begin() + std::ptrdiff_t(i)) {
            of[i] = of[size_t(first - elements.begin())];
            continue;
        }
        holds.push_back(std::make_unique<LayerHold>(elements[i], layer));
        if (!holds.back()->Ok())
            return false;
        of[i] = holds.back().get();
    }
    StitchThreads::For(int(elements.size()), [&](int i) {
        CImage& image = of[size_t(i)]->Image();
        Grey grey;
        grey.Take(image, 0, 0, image.Header()->biWidth - 1, std::abs(image.Header()->biHeight) - 1);
        Band& b = (*bands)[size_t(i)];
        GreyBand(grey, fine, coarse, &b.values, &b.width, &b.height);
    });
    return true;
}
