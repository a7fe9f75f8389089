#include "stitch/sift/SIFTDescriptor.h"

#include "stitch/interface/StitchEnums.h"
#include "stitch/sift/SIFTKernels.h"
#include "stitch/sift/SIFTObject.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>

namespace {

// The keypoint in its octave's units; false when it yields no orientation.
struct OctavePosition
{
    float xo, yo, sigmaO;
    int xi, yi;
    int w, h;
};

bool octavePosition(const SIFTObject* obj, const Keypoint& k, OctavePosition& pos)
{
    const SIFTScaleSpaceParam& p = obj->ssParam;
    if (k.is < p.smin + 1 || k.is > p.smax - 2 || k.octave >= p.omax || k.octave < p.omin)
        return false;
    const float period = float(std::ldexp(1.0, k.octave));
    pos.xo = k.x / period;
    pos.yo = k.y / period;
    pos.sigmaO = k.sigma / period;
    pos.xi = int(pos.xo + 0.5f);
    pos.yi = int(pos.yo + 0.5f);
    pos.w = obj->GetOctaveWidth(k.octave);
    pos.h = obj->GetOctaveHeight(k.octave);
    return pos.xi >= 0 && pos.yi >= 0 && pos.xi < pos.w && pos.yi < pos.h;
}

// Marks count tile rows as not taken.
void freeRows(std::atomic<std::uint8_t>* rows, std::int64_t count)
{
    for (std::int64_t r = 0; r < count; ++r)
        rows[r].store(SiftGradientStore::kFree, std::memory_order_relaxed);
}

// Half sides of the orientation and descriptor windows.
int orientationRadius(const OctavePosition& pos)
{
    return int(std::ceil(3 * (1.5 * pos.sigmaO)));
}

int descriptorRadius(const OctavePosition& pos)
{
    return int(std::floor(3 * pos.sigmaO * std::sqrt(2.0) * 5 / 2 + 0.5));
}

} // namespace

int SiftGradientStore::slot(int octave, int s) const
{
    const SIFTScaleSpaceParam& p = m_object->ssParam;
    return (octave - p.omin) * (p.smax - p.smin - 2) + (s - p.smin - 1);
}

int SiftGradientStore::Prepare(const std::vector<Keypoint>& keypoints)
{
    SIFTObject* obj = m_object;
    const SIFTScaleSpaceParam& p = obj->ssParam;
    const int inner = p.smax - p.smin - 2;
    const size_t tileSlots = size_t(qMax(0, p.O * inner));
    m_tiles.assign(tileSlots, {});
    m_tilesPerRow.assign(tileSlots, 0);
    m_counts.assign(tileSlots, 0);
    m_first.assign(tileSlots, 0);
    m_current = -1;
    // Mark the tiles within reach of every window, each level's numbered
    // from 0. The levels share the store when each one's keypoints come
    // together (detection lists them level by level).
    m_shared = true;
    int previous = -1;
    for (const Keypoint& k : keypoints) {
        OctavePosition pos;
        if (!octavePosition(obj, k, pos))
            continue;
        const int i = slot(k.octave, k.is);
        if (i < previous)
            m_shared = false;
        previous = i;
        std::vector<std::int32_t>& tiles = m_tiles[size_t(i)];
        const int tw = (pos.w + kTile - 1) / kTile;
        if (tiles.empty()) {
            tiles.assign(size_t(tw) * ((pos.h + kTile - 1) / kTile), -1);
            m_tilesPerRow[size_t(i)] = tw;
        }
        std::int32_t& count = m_counts[size_t(i)];
        const int W = qMax(orientationRadius(pos), descriptorRadius(pos));
        const int x0 = qMax(1, pos.xi - W), x1 = qMin(pos.w - 2, pos.xi + W);
        const int y0 = qMax(1, pos.yi - W), y1 = qMin(pos.h - 2, pos.yi + W);
        for (int ty = y0 / kTile; ty <= y1 / kTile && y0 <= y1; ++ty)
            for (int tx = x0 / kTile; tx <= x1 / kTile && x0 <= x1; ++tx) {
                std::int32_t& t = tiles[size_t(ty) * tw + tx];
                if (t < 0)
                    t = count++;
            }
    }
    std::int64_t total = 0;
    for (size_t i = 0; i < tileSlots; ++i) {
        if (m_shared) {
            total = qMax<std::int64_t>(total, m_counts[i]);
        } else {
            m_first[i] = total;
            total += m_counts[i];
        }
    }
    SiftFreeFloats(obj->gradients);
    obj->gradients = nullptr;
    m_rows.reset();
    if (total == 0)
        return 0;
    obj->gradients = SiftAllocateFloats(total * kTileFloats, false);
    if (!obj->gradients)
        return StitchNullArgument;
    m_rows.reset(new (std::nothrow) std::atomic<std::uint8_t>[size_t(total) * kTile]);
    if (!m_rows) {
        SiftFreeFloats(obj->gradients);
        obj->gradients = nullptr;
        return StitchNullArgument;
    }
    // A shared store is marked when a level moves in.
    if (!m_shared)
        freeRows(m_rows.get(), total * kTile);
    return 0;
}

void SiftGradientStore::Level::take(int x, int y, float* g, std::atomic<std::uint8_t>& state) const
{
    std::uint8_t free = kFree;
    if (!state.compare_exchange_strong(free, kTaking, std::memory_order_acquire)) {
        // Another thread takes this row: its values are the same.
        while (state.load(std::memory_order_acquire) != kTaken)
            std::this_thread::yield();
        return;
    }
    // The pixel's stretch of its tile row, as far as the level's border, at
    // once: the angles go several lanes at a time.
    const int first = qMax(1, x - x % kTile), last = qMin(width - 2, x - x % kTile + kTile - 1);
    const float* row = image + std::int64_t(y) * width;
    SiftGradientRow(row + first, row + first - width, row + first + width, last - first + 1, g - 2 * (x - first));
    state.store(kTaken, std::memory_order_release);
}

void SiftGradientStore::Level::row(int x, int y, int n, float* out) const
{
    // A tile's stretch of the row at a time: one test whether it was taken.
    for (int i = 0; i < n;) {
        const float* g = at(x + i, y);
        const int run = qMin(n - i, kTile - (x + i) % kTile);
        // Whole stretches, the most of them, as a copy of fixed size.
        if (run == kTile)
            std::memcpy(out + 2 * i, g, sizeof(float) * 2 * kTile);
        else
            std::copy_n(g, 2 * run, out + 2 * i);
        i += run;
    }
}

SiftGradientStore::Level SiftGradientStore::LevelOf(int octave, int s) const
{
    const int i = slot(octave, s);
    float* block = m_object->gradients + m_first[size_t(i)] * kTileFloats;
    std::atomic<std::uint8_t>* rows = m_rows.get() + m_first[size_t(i)] * kTile;
    if (m_shared && m_current != i) {
        freeRows(rows, std::int64_t(m_counts[size_t(i)]) * kTile);
        m_current = i;
    }
    return Level{m_tiles[size_t(i)].data(), m_tilesPerRow[size_t(i)], block, rows, m_object->GetLevel(octave, s),
                 m_object->GetOctaveWidth(octave)};
}

bool SiftGradientStore::LevelFor(const Keypoint& k, Level* level) const
{
    const SIFTScaleSpaceParam& p = m_object->ssParam;
    if (k.is < p.smin + 1 || k.is > p.smax - 2 || k.octave >= p.omax || k.octave < p.omin || !m_rows)
        return false;
    *level = LevelOf(k.octave, k.is);
    return true;
}

int SiftOrientations(const SiftGradientStore& store, const Keypoint& k, float angles[4])
{
    SiftGradientStore::Level level;
    return store.LevelFor(k, &level) ? SiftOrientations(store.Object(), level, k, angles) : 0;
}

int SiftOrientations(const SIFTObject* object, const SiftGradientStore::Level& grad, const Keypoint& k,
                     float angles[4])
{
    OctavePosition pos;
    if (!octavePosition(object, k, pos))
        return 0;
    const int w = pos.w, h = pos.h;
    const double sw = 1.5 * pos.sigmaO;
    const int W = orientationRadius(pos);
    double hist[36] = {};
    const double limit = double(W) * W + 0.5;
    // exp(-r2 / (2 sw^2)) is a column's factor times a row's: the
    // exponentials are taken once per column and per row.
    const double spread = -1 / (2 * sw * sw);
    const int dxFrom = qMax(-W, 1 - pos.xi), dxTo = qMin(W, w - 2 - pos.xi);
    // As in the descriptor: columns in blocks whose factors fit on the
    // stack; each row visits the columns near the circle (with a pixel to
    // spare), the arithmetic first and lane-wise, then the sums in order.
    constexpr int kBlock = 256, kPiece = 64;
    double columnGauss[kBlock], columnSquare[kBlock];
    static_assert(kPiece == SiftOrientationSamples::kCount, "one piece fills the samples");
    float gradients[2 * kPiece];
    SiftOrientationSamples samples;
    for (int block = dxFrom; block <= dxTo; block += kBlock) {
        const int blockTo = qMin(dxTo, block + kBlock - 1);
        for (int dx = block; dx <= blockTo; ++dx) {
            const double rx = pos.xi + dx - pos.xo;
            columnSquare[dx - block] = rx * rx;
            columnGauss[dx - block] = std::exp(spread * rx * rx);
        }
        for (int dy = qMax(-W, 1 - pos.yi); dy <= qMin(W, h - 2 - pos.yi); ++dy) {
            const double ry = pos.yi + dy - pos.yo;
            const double room = limit - ry * ry;
            if (room < -1)
                continue;
            const double reach = std::sqrt(qMax(0.0, room)) + 1;
            const double centre = double(pos.xo) - pos.xi;
            const int from = qMax(block, int(std::floor(centre - reach)));
            const int to = qMin(blockTo, int(std::ceil(centre + reach)));
            const double rowSquare = ry * ry, rowGauss = std::exp(spread * ry * ry);
            const int y = pos.yi + dy;
            for (int first = from; first <= to; first += kPiece) {
                const int n = qMin(kPiece, to - first + 1);
                grad.row(pos.xi + first, y, n, gradients);
                const int column = first - block;
                const SiftOrientationRow terms{columnSquare + column, columnGauss + column, rowSquare, rowGauss,
                                               limit};
                SiftOrientationBin(terms, gradients, n, samples);
                for (int i = 0; i < n; ++i)
                    if (samples.keep[i])
                        hist[samples.bin[i]] += samples.weight[i];
            }
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        double smoothed[36];
        for (int i = 0; i < 36; ++i)
            smoothed[i] = 0.25 * hist[(i + 35) % 36] + 0.5 * hist[i] + 0.25 * hist[(i + 1) % 36];
        std::copy(smoothed, smoothed + 36, hist);
    }
    double m = 0;
    for (double v : hist)
        m = qMax(m, v);
    int count = 0;
    // The end bins are never peaks.
    for (int i = 1; i <= 34 && count < 4; ++i) {
        if (hist[i] > 0.8 * m && hist[i] > hist[i - 1] && hist[i] > hist[i + 1]) {
            const double d = -0.5 * (hist[i + 1] - hist[i - 1]) / (hist[i + 1] + hist[i - 1] - 2 * hist[i]);
            angles[count++] = float(kSiftTwoPi * (i + d + 0.5) / 36);
        }
    }
    return count;
}

void SiftDescriptor(const SiftGradientStore& store, const Keypoint& k, float theta,
                    std::vector<unsigned char>& descriptor)
{
    descriptor.clear();
    SiftGradientStore::Level level;
    if (store.LevelFor(k, &level))
        SiftDescriptor(store.Object(), level, k, theta, descriptor);
}

void SiftDescriptor(const SIFTObject* object, const SiftGradientStore::Level& grad, const Keypoint& k, float theta,
                    std::vector<unsigned char>& descriptor)
{
    descriptor.clear();
    OctavePosition pos;
    if (!std::isfinite(theta) || !octavePosition(object, k, pos))
        return;
    const int w = pos.w, h = pos.h;
    const float sbp = 3 * pos.sigmaO;
    const int W = descriptorRadius(pos);
    const float c = std::cos(theta), s = std::sin(theta);
    // The turn into cell units, and the Gaussian's factor: the weight
    // exp(-(nx^2 + ny^2) / 8) is exp(-(dx^2 + dy^2) / (8 sbp^2)), the product
    // of a column's factor and a row's, so the exponentials are taken once
    // per column and per row instead of per sample.
    const float cs = c / sbp, ss = s / sbp;
    const float spread = -1 / (8 * sbp * sbp);
    // theta in eighths of a turn, within 0 .. 8.
    double turn = std::fmod(double(theta), kSiftTwoPi);
    if (turn < 0)
        turn += kSiftTwoPi;
    const float theta8 = float(8 * turn / kSiftTwoPi);
    // The 4 x 4 cells with a ring of spare cells round them, which take the
    // shares that fall off the grid: no sample needs a test per cell.
    float padded[6 * 6 * 8] = {};
    const int yFrom = qMax(-W, 1 - pos.yi), yTo = qMin(W, h - 2 - pos.yi);
    const int xFrom = qMax(-W, 1 - pos.xi), xTo = qMin(W, w - 2 - pos.xi);
    // Each row visits only the columns near the turned grid (about half the
    // window); the exact test below still decides each sample, the span is
    // widened past any rounding of it.
    const double reach = 2.5 * double(sbp) * (1 + 1e-4) + 1e-3;
    const double shift = double(pos.xi) - double(pos.xo);
    auto narrow = [&](double a, double b, double& lo, double& hi) {
        // Columns with |a dx + b| < reach.
        if (std::fabs(a) < 1e-3)
            return;
        double u = (-reach - b) / a, v = (reach - b) / a;
        if (u > v)
            std::swap(u, v);
        lo = qMax(lo, u);
        hi = qMin(hi, v);
    };
    // The columns go in blocks whose per-column terms fit on the stack (a
    // window is one block at the sizes detection makes); a row is taken in
    // pieces: first the arithmetic of every sample without a branch (so it
    // runs several lanes at a time), then the binning.
    constexpr int kBlock = 256, kPiece = 64;
    float columnX[kBlock], columnY[kBlock], columnGauss[kBlock];
    static_assert(kPiece == SiftDescriptorSamples::kCount, "one piece fills the samples");
    float gradients[2 * kPiece];
    SiftDescriptorSamples samples;
    for (int block = xFrom; block <= xTo; block += kBlock) {
        const int blockTo = qMin(xTo, block + kBlock - 1);
        for (int ox = block; ox <= blockTo; ++ox) {
            const float dx = pos.xi + ox - pos.xo;
            columnX[ox - block] = cs * dx;
            columnY[ox - block] = ss * dx;
            columnGauss[ox - block] = std::exp(spread * dx * dx);
        }
        for (int oy = yFrom; oy <= yTo; ++oy) {
            const float dy = pos.yi + oy - pos.yo;
            double lo = -1e9, hi = 1e9;
            narrow(c, double(s) * dy, lo, hi);
            narrow(-double(s), double(c) * dy, lo, hi);
            if (lo > hi)
                continue;
            const int from = qMax(block, int(std::floor(lo - shift)) - 1);
            const int to = qMin(blockTo, int(std::ceil(hi - shift)) + 1);
            const float rowX = ss * dy, rowY = cs * dy;
            const float rowGauss = std::exp(spread * dy * dy);
            const int y = pos.yi + oy;
            for (int first = from; first <= to; first += kPiece) {
                const int n = qMin(kPiece, to - first + 1);
                grad.row(pos.xi + first, y, n, gradients);
                const int column = first - block;
                const SiftDescriptorRow terms{columnX + column, columnY + column, columnGauss + column, rowX, rowY,
                                              rowGauss, theta8};
                SiftDescriptorBin(terms, gradients, n, samples);
                SiftDescriptorShares(padded, samples, n);
            }
        }
    }
    float bins[128];
    for (int yb = 0; yb < 4; ++yb)
        for (int xb = 0; xb < 4; ++xb)
            std::copy_n(padded + ((yb + 1) * 6 + (xb + 1)) * 8, 8, bins + (yb * 4 + xb) * 8);
    auto normalise = [&bins]() {
        double sum = 0;
        for (float v : bins)
            sum += double(v) * v;
        const double norm = std::sqrt(sum);
        if (norm <= 0)
            return false;
        for (float& v : bins)
            v = float(v / norm);
        return true;
    };
    descriptor.assign(128, 0);
    // A window without gradient keeps the zero descriptor.
    if (!normalise())
        return;
    for (float& v : bins)
        v = qMin(v, 0.2f);
    normalise();
    for (int i = 0; i < 128; ++i) {
        // Values of 0.5 and above saturate instead of wrapping round.
        descriptor[size_t(i)] = static_cast<unsigned char>(qMin(255, int(512 * bins[i])));
    }
}
