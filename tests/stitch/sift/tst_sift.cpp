#include "SiftViews.h"

#include "stitch/sift/APMK.h"
#include "stitch/sift/SIFTDescriptor.h"
#include "stitch/sift/SIFTKernels.h"
#include "stitch/sift/SIFTMatching.h"
#include "stitch/sift/SIFTObject.h"
#include "stitch/threads/StitchThreads.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct Release
{
    void operator()(SIFTObject* object) const { APMK_ReleaseObject(&object); }
};
using Sift = std::unique_ptr<SIFTObject, Release>;

void quiet(int, bool*, void*) {}

_tagPixelArray pixelsOf(const SiftPicture& pic)
{
    return _tagPixelArray{0, pic.width, pic.height, pic.stride(), pic.bytes.data()};
}

Sift detected(const SiftPicture& pic)
{
    const _tagPixelArray pixels = pixelsOf(pic);
    Sift object(APMK_CreateObject(&pixels));
    if (APMK_SIFTDetecting(object.get(), 0, 100, nullptr, quiet) != 0)
        return nullptr;
    return object;
}

// Every feature as a row: place, scale, orientation and descriptor.
QList<QList<float>> featureRows(const Sift& object)
{
    QList<QList<float>> out;
    for (const Keypoint* k : object->Features()) {
        QList<float> row{k->x, k->y, k->sigma, k->angle};
        for (unsigned char b : k->itsOriFV)
            row << float(b);
        out << row;
    }
    return out;
}

// A dark picture with bright Gaussian blobs (sigma 3) at the given centres.
SiftPicture blobs(int width, int height, const QList<QPointF>& centres)
{
    SiftPicture pic{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double v = 10;
            for (const QPointF& c : centres)
                v += 200 * std::exp(-((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y())) / 18.0);
            pic.set(x, y, v);
        }
    }
    return pic;
}

// A feature for hand-made match inputs: descriptor `id` has one byte of 250
// at position id, so equal ids are at distance 0 and different ones at
// 2 x 250^2 = 125000, above the 80000 limit.
Keypoint* feature(float x, float y, int id, float angle = 0)
{
    auto* k = new Keypoint;
    k->x = x;
    k->y = y;
    k->sigma = 2;
    k->angle = angle;
    k->itsOriFV.assign(128, 0);
    k->itsOriFV[size_t(id)] = 250;
    return k;
}

struct Pair
{
    float xa, ya, xb, yb;
};

} // namespace

Q_DECLARE_METATYPE(Pair)

namespace {

// Two objects holding matching features (pair i gets descriptor i).
void fill(SIFTObject& a, SIFTObject& b, const QList<Pair>& pairs, int size = 200)
{
    a.width = a.height = b.width = b.height = size;
    for (int i = 0; i < pairs.size(); ++i) {
        a.features.push_back(feature(pairs[i].xa, pairs[i].ya, i));
        b.features.push_back(feature(pairs[i].xb, pairs[i].yb, i));
    }
}

// Scattered points, no three on a line.
const QList<QPointF> kSpots = {{10, 10}, {50, 12}, {30, 40}, {70, 60}, {20, 70}, {90, 25}, {60, 90}, {100, 80}};

QList<Pair> mapped(int count, double a, double b, double c, double d, double tx, double ty)
{
    QList<Pair> pairs;
    for (int i = 0; i < count; ++i) {
        const QPointF p = kSpots[i];
        pairs << Pair{float(p.x()), float(p.y()), float(a * p.x() + b * p.y() + tx), float(c * p.x() + d * p.y() + ty)};
    }
    return pairs;
}

// The view of the texture the rotation and shift tests start from.
const ViewMap kSource = ViewMap::shift(-600, -700);

} // namespace

class TestSift : public QObject
{
    Q_OBJECT

private slots:
    void scaleSpaceParam_data();
    void scaleSpaceParam();
    void octaveSizes();
    void greyValues();
    void smoothKernels_data();
    void smoothKernels();
    void extremaKernels_data();
    void extremaKernels();
    void gradientKernels_data();
    void gradientKernels();
    void orientationBins();
    void descriptorBins();
    void descriptorShares();
    void gradientStoreLevels();
    void keptBlocks();
    void sameOnAnyThreads_data();
    void sameOnAnyThreads();
    void refusedPictures();
    void fewOctaves();
    void houghVotes_data();
    void houghVotes();
    void blobCentres();
    void shiftedCrop();
    void turnedCopy_data();
    void turnedCopy();
    void syntheticPairs_data();
    void syntheticPairs();
    void plausibility_data();
    void plausibility();
    void outputRules_data();
    void outputRules();
    void nullObjects();
    void cancelAtEveryReport();
};

void TestSift::scaleSpaceParam_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("octaves");

    // O = floor(log2(shorter side)) - 3, clamped to 1..3.
    QTest::newRow("1x1: -3 clamped") << 1 << 1 << 1;
    QTest::newRow("16x16: log2 4, 1") << 16 << 16 << 1;
    QTest::newRow("31x500: log2 4.95, 1") << 31 << 500 << 1;
    QTest::newRow("500x32: log2 5, 2") << 500 << 32 << 2;
    QTest::newRow("63x63: log2 5.98, 2") << 63 << 63 << 2;
    QTest::newRow("64x64: log2 6, 3") << 64 << 64 << 3;
    QTest::newRow("4000x3000: 11 - 3 clamped to 3") << 4000 << 3000 << 3;
}

void TestSift::scaleSpaceParam()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, octaves);
    SIFTObject object;
    object.width = width;
    object.height = height;
    object.SetScaleSpaceParam();
    const SIFTScaleSpaceParam& p = object.ScaleSpace();
    QCOMPARE(p.O, octaves);
    QCOMPARE(p.omin, -1);
    QCOMPARE(p.omax, octaves - 2);
    QCOMPARE(p.S, 3);
    QCOMPARE(p.smin, -1);
    QCOMPARE(p.smax, 4);
    QCOMPARE(p.sigma0, 1.6f);
}

void TestSift::octaveSizes()
{
    SIFTObject object;
    object.width = 101;
    object.height = 64;
    object.SetScaleSpaceParam();
    QCOMPARE(object.ScaleSpace().O, 3);
    // Octave -1 doubles, 0 is the picture, 1 halves with the odd column dropped.
    QCOMPARE(object.GetOctaveWidth(-1), 202);
    QCOMPARE(object.GetOctaveHeight(-1), 128);
    QCOMPARE(object.GetOctaveWidth(0), 101);
    QCOMPARE(object.GetOctaveHeight(0), 64);
    QCOMPARE(object.GetOctaveWidth(1), 50);
    QCOMPARE(object.GetOctaveHeight(1), 32);
}

void TestSift::greyValues()
{
    // Pixels (blue, green, red): black, white, blue 100, green 100; then at
    // the padded stride of 20: red 200, blue 100 with red 200, (1, 2, 3).
    const unsigned char bytes[40] = {0, 0, 0, 255, 255, 255, 100, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 200, 100, 0, 200, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0};
    const _tagPixelArray pixels{0, 4, 2, 20, bytes};
    SIFTObject object;
    QCOMPARE(GetNormalizedGrayImg(&object, &pixels), 0);
    QCOMPARE(object.width, 4);
    QCOMPARE(object.height, 2);
    // 0.11 B + 0.59 G + 0.30 R, then divided by 255 in float.
    QCOMPARE(object.image[0], 0.0f);
    QCOMPARE(object.image[1], 1.0f); // 28.05 + 150.45 + 76.5 = 255
    QCOMPARE(object.image[2], 11.0f / 255.0f); // 0.11 x 100
    QCOMPARE(object.image[3], 59.0f / 255.0f); // 0.59 x 100
    QCOMPARE(object.image[4], 60.0f / 255.0f); // 0.30 x 200
    QCOMPARE(object.image[5], 71.0f / 255.0f); // 11 + 60
    QCOMPARE(object.image[6], 2.19f / 255.0f); // 0.11 + 1.18 + 0.90
}

void TestSift::smoothKernels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("sigma");
    // Narrower than the kernel, one block with a tail, several blocks, odd.
    QTest::newRow("1 x 1") << 1 << 1 << 1.6f;
    QTest::newRow("7 x 4") << 7 << 4 << 2.0f;
    QTest::newRow("11 x 11") << 11 << 11 << 1.2f;
    QTest::newRow("26 x 9") << 26 << 9 << 1.6f;
    QTest::newRow("27 x 30") << 27 << 30 << 3.2f;
    // Blocks of 32 (the AVX-512 kernel's) with and without a tail.
    QTest::newRow("42 x 3") << 42 << 3 << 1.6f;
    QTest::newRow("101 x 67") << 101 << 67 << 2.54f;
}

void TestSift::smoothKernels()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, sigma);
    if (!SimdHasAvx2())
        QSKIP("this processor has no AVX2");
    const size_t n = size_t(width) * height;
    std::vector<float> src(n), scratch(size_t(11) * width), plain(n), avx2(n);
    QRandomGenerator random(41);
    for (float& v : src)
        v = float(random.generateDouble());
    SiftSmooth(src.data(), plain.data(), scratch.data(), width, height, sigma, SimdKernel::Plain);
    // The AVX-512 kernel where the processor has one (else the AVX2 one
    // again).
    for (const SimdKernel kernel : {SimdKernel::Avx2, SimdKernel::Avx512}) {
        SiftSmooth(src.data(), avx2.data(), scratch.data(), width, height, sigma, kernel);
        QVERIFY(std::memcmp(plain.data(), avx2.data(), n * sizeof(float)) == 0);
        // In place, as the scale space smooths its base level.
        std::vector<float> inPlace = src;
        SiftSmooth(inPlace.data(), inPlace.data(), scratch.data(), width, height, sigma, kernel);
        QVERIFY(std::memcmp(plain.data(), inPlace.data(), n * sizeof(float)) == 0);
    }
}

void TestSift::extremaKernels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("peaks");
    QTest::newRow("short row, tail only") << 7 << 2;
    QTest::newRow("quiet row") << 40 << 0;
    QTest::newRow("many peaks") << 61 << 12;
    QTest::newRow("dense peaks") << 130 << 40;
    QTest::newRow("between eight and sixteen") << 13 << 4;
}

void TestSift::extremaKernels()
{
    QFETCH(int, width);
    QFETCH(int, peaks);
    // Nine rows of small noise, below the contrast, with maxima and minima
    // planted in the middle row; a planted value beaten by one neighbour is
    // no extremum.
    QRandomGenerator random(7);
    std::vector<std::vector<float>> data(9, std::vector<float>(size_t(width) + 2));
    for (auto& row : data)
        for (float& v : row)
            v = float(random.bounded(0.004) - 0.002);
    std::vector<float>& middle = data[4];
    for (int i = 0; i < peaks; ++i) {
        const size_t x = 1 + random.bounded(width);
        middle[x] = i % 2 ? -0.01f : 0.01f;
        if (i % 5 == 4) // one of its neighbours equals it
            data[1 + random.bounded(3)][x - 1 + random.bounded(3)] = middle[x];
    }
    const float* const rows[3][3] = {{data[0].data() + 1, data[1].data() + 1, data[2].data() + 1},
                                     {data[3].data() + 1, data[4].data() + 1, data[5].data() + 1},
                                     {data[6].data() + 1, data[7].data() + 1, data[8].data() + 1}};
    // Column by column, every test takes the scalar way.
    QList<int> expected;
    int one;
    for (int x = 0; x < width; ++x)
        if (SiftExtremaInRow(rows, x, x + 1, 0.0025f, &one, SimdKernel::Plain) == 1)
            expected << one;
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx2, SimdKernel::Avx512}) {
        if ((kernel == SimdKernel::Avx2 && !SimdHasAvx2()) || (kernel == SimdKernel::Avx512 && !SimdHasAvx512()))
            continue;
        std::vector<int> xs(static_cast<size_t>(width));
        const int count = SiftExtremaInRow(rows, 0, width, 0.0025f, xs.data(), kernel);
        QCOMPARE(QList<int>(xs.begin(), xs.begin() + count), expected);
    }
    if (peaks > 0)
        QVERIFY(!expected.isEmpty());
}

void TestSift::gradientKernels_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("grey values") << 0;
    QTest::newRow("tiny differences") << 1;
    QTest::newRow("flat and stepped (zero and axis gradients)") << 2;
    QTest::newRow("one direction much steeper") << 3;
}

void TestSift::gradientKernels()
{
    QFETCH(int, kind);
    // Three rows of 61 values (59 pixels with a neighbour each side), many
    // times over: both kernels must give the same floats, the angles within
    // a few units in the last place of atan2's, in 0 .. 2 pi, above all
    // near the octant and quadrant boundaries.
    QRandomGenerator random(kind + 3);
    const int n = 59;
    std::vector<float> up(n + 2), row(n + 2), down(n + 2), plain(2 * n), avx2(2 * n);
    auto value = [&](float base) {
        switch (kind) {
        case 0:
            return float(random.generateDouble());
        case 1:
            return base + float(random.bounded(2e-6) - 1e-6);
        case 2:
            return float(random.bounded(3)) / 255.0f;
        default:
            return base + float(random.bounded(1e-3));
        }
    };
    double worst = 0;
    for (int round = 0; round < 3000; ++round) {
        for (int x = 0; x < n + 2; ++x) {
            row[size_t(x)] = value(0.5f);
            up[size_t(x)] = value(0.5f);
            // The steep case: large vertical differences against small horizontal ones.
            down[size_t(x)] = kind == 3 && round % 2 ? up[size_t(x)] + 0.3f : value(0.5f);
        }
        SiftGradientRow(row.data() + 1, up.data() + 1, down.data() + 1, n, plain.data(), SimdKernel::Plain);
        for (int x = 0; x < n; ++x) {
            const float gx = 0.5f * (row[size_t(x) + 2] - row[size_t(x)]);
            const float gy = 0.5f * (down[size_t(x) + 1] - up[size_t(x) + 1]);
            QCOMPARE(plain[size_t(2 * x)], std::sqrt(gx * gx + gy * gy));
            const float angle = plain[size_t(2 * x) + 1];
            QVERIFY2(angle >= 0 && angle < 6.2831855f, qPrintable(QString::number(double(angle))));
            if (gx == 0 && gy == 0) {
                QCOMPARE(angle, 0.0f);
                continue;
            }
            // The distance round the circle from atan2's angle.
            double off = std::fabs(double(angle) - std::atan2(double(gy), double(gx)));
            off = std::min(off, std::fabs(off - 2 * M_PI));
            off = std::min(off, std::fabs(off - 4 * M_PI));
            worst = std::max(worst, off);
        }
        if (!SimdHasAvx2())
            continue;
        // The AVX-512 kernel too where the processor has one.
        for (const SimdKernel kernel : {SimdKernel::Avx2, SimdKernel::Avx512}) {
            SiftGradientRow(row.data() + 1, up.data() + 1, down.data() + 1, n, avx2.data(), kernel);
            QVERIFY2(std::memcmp(plain.data(), avx2.data(), plain.size() * sizeof(float)) == 0,
                     qPrintable(QString("round %1").arg(round)));
        }
    }
    // A float near 2 pi is 4.8e-7 apart from the next.
    QVERIFY2(worst < 1.5e-6, qPrintable(QString::number(worst)));
}

void TestSift::orientationBins()
{
    // Worked by hand: squared distances 1 + 4 and 30 + 4 against the limit
    // 25.5, weights 2 x 0.5 x 0.25; angle pi is bin 18, and float(2 pi),
    // a hair above 2 pi, comes round to bin 0.
    const double squares[3] = {1, 30, 1}, gauss[3] = {0.5, 0.5, 0.5};
    const float gradients[6] = {2, float(M_PI), 2, 1, 2, float(2 * M_PI)};
    const SiftOrientationRow row{squares, gauss, 4, 0.25, 25.5};
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx2}) {
        if (kernel == SimdKernel::Avx2 && !SimdHasAvx2())
            continue;
        SiftOrientationSamples samples{};
        SiftOrientationBin(row, gradients, 3, samples, kernel);
        QCOMPARE(samples.keep[0], 1);
        QCOMPARE(samples.keep[1], 0);
        QCOMPARE(samples.bin[0], 18);
        QCOMPARE(samples.bin[2], 0);
        QCOMPARE(samples.weight[0], 0.25);
    }
    if (!SimdHasAvx2())
        QSKIP("this processor has no AVX2");
    QRandomGenerator random(31);
    const int n = SiftOrientationSamples::kCount;
    std::vector<double> xs(n), gs(n);
    std::vector<float> pairs(2 * n);
    for (int round = 0; round < 2000; ++round) {
        for (int i = 0; i < n; ++i) {
            xs[size_t(i)] = random.bounded(900.0);
            gs[size_t(i)] = random.generateDouble();
            pairs[size_t(2 * i)] = float(random.bounded(0.2));
            pairs[size_t(2 * i + 1)] = i % 9 == 0 ? float(2 * M_PI) : float(random.bounded(2 * M_PI));
        }
        const SiftOrientationRow terms{xs.data(), gs.data(), random.bounded(900.0), random.generateDouble(),
                                       random.bounded(900.0)};
        const int count = 1 + int(random.bounded(n));
        SiftOrientationSamples plain{};
        SiftOrientationBin(terms, pairs.data(), count, plain, SimdKernel::Plain);
        // The AVX-512 kernel too where the processor has one.
        for (const SimdKernel kernel : {SimdKernel::Avx2, SimdKernel::Avx512}) {
            SiftOrientationSamples vector{};
            SiftOrientationBin(terms, pairs.data(), count, vector, kernel);
            QVERIFY2(std::memcmp(&plain, &vector, sizeof plain) == 0, qPrintable(QString("round %1").arg(round)));
        }
    }
}

void TestSift::descriptorBins()
{
    // Worked by hand, three samples of one row (rowX 0.2, rowY 1, Gaussian
    // factors 0.5, magnitude 2, so weight 0.5, theta 3 eighths):
    // - nx 0.5, ny 0.75: cell (0, 0) exactly along x, a quarter past its
    //   centre along y; the angle 1.5 eighths leaves 1.5: bin 1, half way;
    // - the same place, the angle 4.5 eighths: -1.5 comes round to 6.5;
    // - nx 2.6: off the grid, counts nowhere.
    const float eighth = float(2 * M_PI / 8);
    const float columnX[3] = {0.3f, 0.3f, 2.4f}, columnY[3] = {0.25f, 0.25f, 0.25f};
    const float gauss[3] = {0.5f, 0.5f, 0.5f};
    const float gradients[6] = {2, 1.5f * eighth, 2, 4.5f * eighth, 2, 0};
    const SiftDescriptorRow row{columnX, columnY, gauss, 0.2f, 1.0f, 0.5f, 3.0f};
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx2}) {
        if (kernel == SimdKernel::Avx2 && !SimdHasAvx2())
            continue;
        SiftDescriptorSamples samples{};
        SiftDescriptorBin(row, gradients, 3, samples, kernel);
        const int bins[2] = {1, 6};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(samples.first[i], (3 * 6 + 3) * 8);
            QCOMPARE(samples.bt[i], bins[i]);
            QVERIFY(std::fabs(samples.rt[i] - 0.5f) < 1e-5f);
            const float weights[4] = {0.375f, 0, 0.125f, 0};
            for (int c = 0; c < 4; ++c)
                QVERIFY2(std::fabs(samples.weight[c][i] - weights[c]) < 1e-6f, qPrintable(QString::number(c)));
        }
        QCOMPARE(samples.first[2], -1);
    }
    if (!SimdHasAvx2())
        QSKIP("this processor has no AVX2");
    // Random rows: the vector kernels' samples must be the plain kernel's to
    // the last bit, every count of samples round the vector width.
    QRandomGenerator random(29);
    const int n = SiftDescriptorSamples::kCount;
    std::vector<float> xs(n), ys(n), gs(n), pairs(2 * n);
    for (int round = 0; round < 2000; ++round) {
        for (int i = 0; i < n; ++i) {
            xs[size_t(i)] = float(random.bounded(6.0) - 3);
            ys[size_t(i)] = float(random.bounded(6.0) - 3);
            gs[size_t(i)] = float(random.generateDouble());
            pairs[size_t(2 * i)] = float(random.bounded(0.2));
            pairs[size_t(2 * i + 1)] = i % 7 == 0 ? 6.2831850f : float(random.bounded(2 * M_PI));
        }
        const SiftDescriptorRow terms{xs.data(), ys.data(), gs.data(), float(random.bounded(2.0) - 1),
                                      float(random.bounded(2.0) - 1), float(random.generateDouble()),
                                      round % 5 == 0 ? 0.0f : float(random.bounded(8.0))};
        const int count = 1 + int(random.bounded(n));
        SiftDescriptorSamples plain{};
        SiftDescriptorBin(terms, pairs.data(), count, plain, SimdKernel::Plain);
        // The AVX-512 kernel too where the processor has one.
        for (const SimdKernel kernel : {SimdKernel::Avx2, SimdKernel::Avx512}) {
            SiftDescriptorSamples vector{};
            SiftDescriptorBin(terms, pairs.data(), count, vector, kernel);
            QVERIFY2(std::memcmp(&plain, &vector, sizeof plain) == 0, qPrintable(QString("round %1").arg(round)));
        }
        for (int i = 0; i < count; ++i)
            QVERIFY(plain.rt[i] > -1e-6f && plain.rt[i] < 1 && plain.bt[i] >= 0 && plain.bt[i] <= 8);
    }
}

void TestSift::descriptorShares()
{
    // Worked by hand: a sample of weights 1, 2, 3 and 4 for its four cells
    // at a quarter past bin 7 gives each cell 3/4 of its weight in bin 7
    // and 1/4 in bin 0 (the bins wrap); bin 8 is bin 0, so a second sample
    // there at rt 0.5 splits between bins 0 and 1.
    SiftDescriptorSamples samples{};
    const int corner = (1 * 6 + 2) * 8; // cell x 2, y 1
    samples.first[0] = corner;
    samples.bt[0] = 7;
    samples.rt[0] = 0.25f;
    samples.first[1] = -1; // counts nowhere
    samples.bt[1] = 3;
    samples.first[2] = corner;
    samples.bt[2] = 8;
    samples.rt[2] = 0.5f;
    for (int c = 0; c < 4; ++c) {
        samples.weight[c][0] = float(c + 1);
        samples.weight[c][1] = 100;
        samples.weight[c][2] = 2;
    }
    const int cells[4] = {corner, corner + 8, corner + 48, corner + 56};
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx2}) {
        if (kernel == SimdKernel::Avx2 && !SimdHasAvx2())
            continue;
        float histogram[288] = {};
        SiftDescriptorShares(histogram, samples, 3, kernel);
        float expected[288] = {};
        for (int c = 0; c < 4; ++c) {
            expected[cells[c] + 7] = 0.75f * float(c + 1);
            expected[cells[c] + 0] = 0.25f * float(c + 1) + 1;
            expected[cells[c] + 1] = 1;
        }
        for (int i = 0; i < 288; ++i)
            QCOMPARE(histogram[i], expected[i]);
    }
    if (!SimdHasAvx2())
        QSKIP("this processor has no AVX2");
    // Random samples, most in runs on the same cells (as neighbouring
    // pixels fall), some counting nowhere within a run: the AVX2 kernel's
    // bins must be the plain kernel's to the last bit.
    QRandomGenerator random(17);
    float plain[288] = {}, avx2[288] = {};
    for (int round = 0; round < 2000; ++round) {
        const int n = 1 + int(random.bounded(SiftDescriptorSamples::kCount));
        for (int i = 0; i < n; ++i) {
            const int bx = int(random.bounded(5)) - 3, by = int(random.bounded(5)) - 3;
            const int cell = i > 0 && samples.first[i - 1] >= 0 && random.bounded(4) != 0
                ? samples.first[i - 1]
                : ((by + 3) * 6 + (bx + 3)) * 8;
            samples.first[i] = random.bounded(10) == 0 ? -1 : cell;
            samples.bt[i] = int(random.bounded(9));
            samples.rt[i] = float(random.generateDouble());
            for (int c = 0; c < 4; ++c)
                samples.weight[c][i] = float(random.bounded(1e-2));
        }
        SiftDescriptorShares(plain, samples, n, SimdKernel::Plain);
        SiftDescriptorShares(avx2, samples, n, SimdKernel::Avx2);
        QVERIFY2(std::memcmp(plain, avx2, sizeof plain) == 0, qPrintable(QString("round %1").arg(round)));
    }
}

void TestSift::gradientStoreLevels()
{
    // The levels of a detection may take turns in one level's worth of
    // gradient store. Whatever order the keypoints come in, each one's
    // orientations and descriptor must be those it gets from a store of its
    // own: a level that moves in must not read the gradients of the one
    // before it.
    SIFTObject obj;
    obj.width = 160;
    obj.height = 120;
    obj.SetScaleSpaceParam();
    QCOMPARE(obj.ssParam.omin, -1);
    QCOMPARE(obj.PrepareBuffers(), 0);
    // Distinct smooth patterns on the inner levels of the first two octaves
    // (the others share their memory).
    for (int o = -1; o <= 0; ++o)
        for (int s = 0; s <= 2; ++s) {
            const int w = obj.GetOctaveWidth(o), h = obj.GetOctaveHeight(o);
            float* level = obj.GetLevel(o, s);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    level[y * w + x] = float(std::sin(0.21 * x + 0.05 * s * y + o) * std::cos(0.13 * y - 0.4 * s)
                                             + 0.01 * ((x * 7 + y * 13 + s * 5) % 11));
        }
    std::vector<Keypoint> keys;
    // Level by level, as detection lists them; windows overlap across
    // levels, so a stale tile would be read.
    const struct
    {
        int octave, level;
        float x, y;
    } places[] = {{-1, 0, 40, 30}, {-1, 0, 52, 33}, {-1, 1, 41, 31}, {-1, 2, 60, 50}, {-1, 2, 44, 36},
                  {0, 0, 70, 60},  {0, 1, 72, 58},  {0, 2, 80, 64}};
    for (const auto& place : places) {
        Keypoint k;
        k.octave = place.octave;
        k.is = place.level;
        k.x = place.x;
        k.y = place.y;
        k.sigma = float(1.6 * std::pow(2.0, place.octave + 1 + (place.level + 1) / 3.0));
        keys.push_back(k);
    }
    struct Result
    {
        int count = 0;
        float angles[4] = {};
        std::vector<unsigned char> descriptor;
    };
    auto describe = [](const SiftGradientStore& store, const Keypoint& k) {
        Result r;
        r.count = SiftOrientations(store, k, r.angles);
        SiftDescriptor(store, k, 0.7f, r.descriptor);
        return r;
    };
    auto same = [](const Result& a, const Result& b) {
        return a.count == b.count && std::memcmp(a.angles, b.angles, sizeof a.angles) == 0
            && a.descriptor == b.descriptor;
    };
    std::vector<Result> alone;
    for (const Keypoint& k : keys) {
        SiftGradientStore store(&obj);
        QCOMPARE(store.Prepare({k}), 0);
        alone.push_back(describe(store, k));
        QCOMPARE(alone.back().descriptor.size(), size_t(128));
    }
    // Prepared level by level, read in that order and then out of it.
    const std::vector<int> orders[] = {{0, 1, 2, 3, 4, 5, 6, 7}, {3, 0, 7, 2, 1, 5, 4, 0, 6, 3}};
    for (const std::vector<int>& order : orders) {
        SiftGradientStore store(&obj);
        QCOMPARE(store.Prepare(keys), 0);
        for (int i : order)
            QVERIFY2(same(describe(store, keys[size_t(i)]), alone[size_t(i)]), qPrintable(QString::number(i)));
    }
    // Prepared out of level order: every level keeps its own part.
    std::vector<Keypoint> shuffled;
    for (int i : {5, 0, 3, 1, 7, 2, 6, 4})
        shuffled.push_back(keys[size_t(i)]);
    SiftGradientStore store(&obj);
    QCOMPARE(store.Prepare(shuffled), 0);
    for (int i : {5, 0, 3, 1, 7, 2, 6, 4, 0, 5})
        QVERIFY2(same(describe(store, keys[size_t(i)]), alone[size_t(i)]), qPrintable(QString::number(i)));
    obj.FreeBuffers();
}

void TestSift::refusedPictures()
{
    const unsigned char bytes[12] = {};
    const _tagPixelArray format1{1, 2, 2, 6, bytes};
    SIFTObject object;
    QCOMPARE(GetNormalizedGrayImg(&object, &format1), -3);
    QCOMPARE(GetNormalizedGrayImg(nullptr, &format1), -2);
    QCOMPARE(GetNormalizedGrayImg(&object, nullptr), -2);
    QVERIFY(!object.image);

    QVERIFY(!APMK_CreateObject(nullptr));
    // A picture of format 1 gives an empty object that finds nothing.
    SiftPicture pic = SiftViews().render(80, 80, kSource);
    _tagPixelArray pixels = pixelsOf(pic);
    pixels.format = 1;
    Sift empty(APMK_CreateObject(&pixels));
    QVERIFY(empty);
    QCOMPARE(empty->width, 0);
    QCOMPARE(empty->ScaleSpace().O, 1);
    QCOMPARE(APMK_SIFTDetecting(empty.get(), 0, 100, nullptr, quiet), 0);
    QVERIFY(empty->Features().empty());
    QCOMPARE(APMK_SIFTDetecting(nullptr, 0, 100, nullptr, quiet), -2);

    SIFTObject* gone = nullptr;
    APMK_ReleaseObject(&gone);
    APMK_ReleaseObject(nullptr);
}

void TestSift::fewOctaves()
{
    const SiftViews views;
    // Shorter side 28: one octave, the last, which yields nothing.
    Sift one = detected(views.render(60, 28, kSource));
    QVERIFY(one);
    QCOMPARE(one->ScaleSpace().O, 1);
    QVERIFY(one->Features().empty());

    // Shorter side 48: octaves -1 and 0; only -1 yields features.
    Sift two = detected(views.render(64, 48, kSource));
    QVERIFY(two);
    QCOMPARE(two->ScaleSpace().O, 2);
    QVERIFY(!two->Features().empty());
    for (const Keypoint* k : two->Features()) {
        QCOMPARE(k->octave, -1);
        QCOMPARE(k->itsOriFV.size(), size_t(128));
    }
    // With three octaves the middle one contributes too.
    Sift three = detected(views.render(160, 120, kSource));
    QVERIFY(three);
    bool octaveZero = false;
    for (const Keypoint* k : three->Features()) {
        QVERIFY(k->octave == -1 || k->octave == 0);
        octaveZero = octaveZero || k->octave == 0;
    }
    QVERIFY(octaveZero);
}

void TestSift::houghVotes_data()
{
    QTest::addColumn<QList<float>>("vote"); // cx, cy, ca, cs, weight
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QList<float>>("peak"); // b1, b2, b3 (angle), b4 (scale)

    // Cell of (b1, b2, b3, b4) = b1*512 + b2*64 + b4*8 + b3.
    // All centred: bins 3, 2, 4, 5 whole: 1536 + 128 + 40 + 4.
    QTest::newRow("middle bins") << QList<float>{3.5f, 2.5f, 4.5f, 5.5f, 1} << QList<int>{1708}
                                 << QList<float>{1} << QList<float>{3, 2, 4, 5};
    // x 3.75: bins 3 and 4 take 0.75 and 0.25; y 0.2 all in bin 0; scale
    // 7.9 all in bin 7; weight 2. Cells 1536 + 56 + 4 and 2048 + 56 + 4.
    QTest::newRow("edge bins, weight 2") << QList<float>{3.75f, 0.2f, 4.5f, 7.9f, 2} << QList<int>{1596, 2108}
                                         << QList<float>{1.5f, 0.5f} << QList<float>{3, 0, 4, 7};
    // Angle 0.25 wraps: bin 0 takes 0.75, bin 7 takes 0.25; x 0 in bin 0,
    // y 8 in bin 7, scale 0.5 in bin 0. Cells 448 and 455.
    QTest::newRow("angle wraps below") << QList<float>{0, 8, 0.25f, 0.5f, 1} << QList<int>{448, 455}
                                       << QList<float>{0.75f, 0.25f} << QList<float>{0, 7, 0, 0};
    // Angle 7.75: bin 7 takes 0.75, bin 0 takes 0.25; x 7.5 in bin 7; y 4
    // halves into bins 3 and 4, scale 1 into bins 0 and 1: each angle share
    // quartered. Angle 7 cells 3584 + {192, 256} + {0, 8} + 7 get 0.1875,
    // angle 0 cells get 0.0625; the lowest index of the maxima is 3783.
    QTest::newRow("angle wraps above")
        << QList<float>{7.5f, 4, 7.75f, 1, 1} << QList<int>{3783, 3791, 3847, 3855, 3776, 3784, 3840, 3848}
        << QList<float>{0.1875f, 0.1875f, 0.1875f, 0.1875f, 0.0625f, 0.0625f, 0.0625f, 0.0625f}
        << QList<float>{7, 3, 7, 0};
    // Angle exactly 0.5: all of it in bin 0, nothing in bin 7.
    QTest::newRow("angle at the first centre") << QList<float>{0.5f, 0.5f, 0.5f, 0.5f, 1} << QList<int>{0}
                                               << QList<float>{1} << QList<float>{0, 0, 0, 0};
    QTest::newRow("no vote peaks at cell 0") << QList<float>{} << QList<int>{} << QList<float>{}
                                             << QList<float>{0, 0, 0, 0};
}

void TestSift::houghVotes()
{
    QFETCH(QList<float>, vote);
    QFETCH(QList<int>, cells);
    QFETCH(QList<float>, values);
    QFETCH(QList<float>, peak);
    std::vector<float> accumulator(kSiftHoughCells, 0.0f);
    if (!vote.isEmpty())
        HoughAddValue(accumulator.data(), vote[0], vote[1], vote[2], vote[3], vote[4]);
    for (int i = 0; i < kSiftHoughCells; ++i) {
        const qsizetype listed = cells.indexOf(i);
        QCOMPARE(accumulator[size_t(i)], listed < 0 ? 0.0f : values[listed]);
    }
    float b1 = -1, b2 = -1, b3 = -1, b4 = -1;
    HoughGetPeak(accumulator.data(), &b1, &b2, &b3, &b4);
    QCOMPARE((QList<float>{b1, b2, b3, b4}), peak);
}

void TestSift::blobCentres()
{
    const QList<QPointF> centres = {{40.3, 50.7}, {110.6, 45.2}, {70.25, 115.5}, {125.0, 120.4}};
    Sift object = detected(blobs(170, 160, centres));
    QVERIFY(object);
    QVERIFY(!object->Features().empty());
    for (const QPointF& c : centres) {
        double nearest = 1e9;
        for (const Keypoint* k : object->Features())
            nearest = std::min(nearest, std::hypot(k->x - c.x(), k->y - c.y()));
        QVERIFY2(nearest <= 0.5, qPrintable(QString("blob at %1,%2: nearest keypoint %3 away")
                                                .arg(c.x()).arg(c.y()).arg(nearest)));
    }
}

void TestSift::keptBlocks()
{
    // While the keep is held a freed large block comes back for the next
    // request of its size, cleared where asked; one more than twice as
    // large is not handed a small block.
    const std::int64_t floats = std::int64_t(3) << 20; // 12 MB
    SiftKeepFloats(true);
    float* first = SiftAllocateFloats(floats, false);
    QVERIFY(first);
    std::fill(first, first + floats, 7.0f);
    SiftFreeFloats(first);
    float* again = SiftAllocateFloats(floats);
    QCOMPARE(again, first);
    QVERIFY(std::all_of(again, again + floats, [](float v) { return v == 0.0f; }));
    SiftFreeFloats(again);
    float* larger = SiftAllocateFloats(3 * floats, false);
    QVERIFY(larger && larger != first);
    SiftFreeFloats(larger);
    SiftKeepFloats(false);

    // A detection in blocks another picture left behind finds what it
    // finds in fresh ones.
    const SiftViews views;
    Sift fresh = detected(views.render(320, 240, kSource));
    QVERIFY(fresh && !fresh->Features().empty());
    SiftKeepFloats(true);
    Sift other = detected(views.render(320, 240, kSource.then(ViewMap::shift(-40, -30))));
    Sift reused = detected(views.render(320, 240, kSource));
    SiftKeepFloats(false);
    QVERIFY(other && reused);
    QCOMPARE(featureRows(reused), featureRows(fresh));
}

void TestSift::sameOnAnyThreads_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("two threads") << 2;
    QTest::newRow("four threads") << 4;
}

void TestSift::sameOnAnyThreads()
{
    // A level's keypoints are described side by side, the gradient rows
    // taken by whichever thread needs them first: the features are those
    // one thread finds, in the same order.
    QFETCH(int, threads);
    const SiftViews views;
    const SiftPicture picture = views.render(320, 240, kSource);
    StitchThreads::SetLimit(1);
    Sift alone = detected(picture);
    StitchThreads::SetLimit(threads);
    Sift together = detected(picture);
    StitchThreads::SetLimit(0);
    QVERIFY(alone && together);
    QVERIFY(alone->Features().size() > 100);
    QCOMPARE(featureRows(together), featureRows(alone));

    // The nearest neighbours are sought in pieces side by side: the matches
    // are those one thread finds, in the same order.
    Sift crop = detected(views.render(300, 220, kSource.then(ViewMap::shift(-8, -6))));
    QVERIFY(crop);
    // Each row: the crop's keypoint's index, then both places and distances.
    auto matched = [&](int limit) {
        StitchThreads::SetLimit(limit);
        std::vector<std::array<double, 7>> rows;
        const std::vector<Keypoint*>& cropped = crop->Features();
        for (const KeypointMatch& m : SiftNearestNeighbours(alone.get(), crop.get(), 80)) {
            const double index = double(std::find(cropped.begin(), cropped.end(), m.second) - cropped.begin());
            rows.push_back({index, m.first->x, m.first->y, m.second->x, m.second->y, double(m.distSq),
                            double(m.distSq2)});
        }
        StitchThreads::SetLimit(0);
        return rows;
    };
    const std::vector<std::array<double, 7>> one = matched(1);
    // More than one piece of the crop's keypoints, matched in their order.
    QVERIFY2(crop->Features().size() > 128, qPrintable(QString::number(crop->Features().size())));
    QVERIFY2(one.size() > 20, qPrintable(QString::number(one.size())));
    for (size_t i = 1; i < one.size(); ++i)
        QVERIFY(one[i][0] > one[i - 1][0]);
    QVERIFY(matched(threads) == one);
}

void TestSift::shiftedCrop()
{
    const SiftViews views;
    Sift source = detected(views.render(320, 240, kSource));
    // The crop's pixel (0, 0) is the source's (8, 6).
    Sift crop = detected(views.render(300, 220, kSource.then(ViewMap::shift(-8, -6))));
    QVERIFY(source && crop);
    std::vector<tagSIFTPOINT> out;
    const int pairs = APMK_SIFTMatching(source.get(), crop.get(), &out);
    QVERIFY2(pairs > 4, qPrintable(QString::number(pairs)));
    QCOMPARE(out.size(), size_t(2 * pairs));
    for (size_t i = 0; i < out.size(); i += 2) {
        QVERIFY(std::abs(out[i].x - out[i + 1].x - 8) <= 1);
        QVERIFY(std::abs(out[i].y - out[i + 1].y - 6) <= 1);
    }
}

void TestSift::turnedCopy_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("matches");

    QTest::newRow("8 degrees") << 8.0 << true;
    QTest::newRow("-8 degrees") << -8.0 << true;
    // 20 degrees is 0.35 radians, past the 0.2-radian orientation test.
    QTest::newRow("20 degrees") << 20.0 << false;
}

void TestSift::turnedCopy()
{
    QFETCH(double, degrees);
    QFETCH(bool, matches);
    const SiftViews views;
    const ViewMap turn = ViewMap::turn(degrees, 1.0, 159.5, 119.5);
    Sift source = detected(views.render(320, 240, kSource));
    Sift turned = detected(views.render(320, 240, kSource.then(turn)));
    QVERIFY(source && turned);
    std::vector<tagSIFTPOINT> out;
    SiftAffine fit;
    const int pairs = SIFTMatching(source.get(), turned.get(), &out, &fit);
    if (!matches) {
        QCOMPARE(pairs, 0);
        QVERIFY(out.empty());
        return;
    }
    QVERIFY2(pairs > 4, qPrintable(QString::number(pairs)));
    const double found = std::atan2(fit.c, fit.a) * 180 / M_PI;
    QVERIFY2(std::fabs(found - degrees) <= 0.5, qPrintable(QString::number(found)));
}

void TestSift::syntheticPairs_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("noise");

    QTest::newRow("roll 3") << 3.0 << 1.0 << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("roll -7") << -7.0 << 1.0 << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("scale 0.7") << 0.0 << 0.7 << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("scale 1.4") << 0.0 << 1.4 << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("roll 5, scale 1.2, shift") << 5.0 << 1.2 << QPointF(40, -25) << 1.0 << 0.0;
    QTest::newRow("hard: roll -6, scale 0.8, darker, noise") << -6.0 << 0.8 << QPointF(-30, 20) << 0.7 << 8.0;
    QTest::newRow("hard: roll 8, scale 1.3, brighter, noise") << 8.0 << 1.3 << QPointF(25, 15) << 1.2 << 6.0;
}

void TestSift::syntheticPairs()
{
    QFETCH(double, degrees);
    QFETCH(double, scale);
    QFETCH(QPointF, shift);
    QFETCH(double, gain);
    QFETCH(double, noise);
    const SiftViews views;
    const ViewMap map = ViewMap::turn(degrees, scale, 159.5, 119.5, shift.x(), shift.y());
    Sift first = detected(views.render(320, 240, kSource));
    Sift second = detected(views.render(320, 240, kSource.then(map), gain, noise));
    QVERIFY(first && second);
    std::vector<tagSIFTPOINT> out;
    const int pairs = APMK_SIFTMatching(first.get(), second.get(), &out);
    QVERIFY2(pairs > 4, qPrintable(QString::number(pairs)));
    int correct = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        double u, v;
        map.apply(out[i].x, out[i].y, u, v);
        correct += std::hypot(u - out[i + 1].x, v - out[i + 1].y) <= 2 ? 1 : 0;
    }
    QVERIFY2(correct * 100 >= 95 * pairs, qPrintable(QString("%1 of %2").arg(correct).arg(pairs)));
}

void TestSift::plausibility_data()
{
    QTest::addColumn<QList<float>>("matrix"); // a, b, c, d
    QTest::addColumn<bool>("plausible");

    QTest::newRow("identity") << QList<float>{1, 0, 0, 1} << true;
    // Quarter turn: r = 2, cos 0, sin -1, sx = sy = 1, no shear.
    QTest::newRow("quarter turn") << QList<float>{0, -1, 1, 0} << true;
    // det -0.5: negated to (1, 0, 0, -0.5): r 0.5, cos 1, sx 1, sy -0.5.
    QTest::newRow("mirror, squeezed") << QList<float>{-1, 0, 0, 0.5f} << true;
    // A pure reflection negated has a + d = b - c = 0: no rotation to take out.
    QTest::newRow("pure mirror") << QList<float>{-1, 0, 0, 1} << false;
    QTest::newRow("scale 12") << QList<float>{12, 0, 0, 12} << false;
    QTest::newRow("scale 10") << QList<float>{10, 0, 0, 10} << true;
    QTest::newRow("scale 0.05") << QList<float>{0.05f, 0, 0, 0.05f} << false;
    QTest::newRow("singular") << QList<float>{1, 2, 2, 4} << false;
    QTest::newRow("all zero") << QList<float>{0, 0, 0, 0} << false;
}

void TestSift::plausibility()
{
    QFETCH(QList<float>, matrix);
    QFETCH(bool, plausible);
    const SiftAffine model{matrix[0], matrix[1], matrix[2], matrix[3], 5, 7};
    QCOMPARE(SiftAffinePlausible(model), plausible);
}

void TestSift::outputRules_data()
{
    QTest::addColumn<QList<Pair>>("pairs");
    QTest::addColumn<int>("result");

    QTest::newRow("5 pairs give 5") << mapped(5, 1, 0, 0, 1, 5, 3) << 5;
    QTest::newRow("4 pairs give 0") << mapped(4, 1, 0, 0, 1, 5, 3) << 0;
    QTest::newRow("3 accepted pairs give 0") << mapped(3, 1, 0, 0, 1, 5, 3) << 0;
    QTest::newRow("mirrored and squeezed") << mapped(6, -1, 0, 0, 0.5, 150, 20) << 6;
    QTest::newRow("pure mirror") << mapped(6, -1, 0, 0, 1, 150, 0) << 0;
    QTest::newRow("scaled by 12") << mapped(6, 12, 0, 0, 12, 0, 0) << 0;
    // (11, 10.6) rounds to (11, 11), within 1 pixel of (10, 10): dropped.
    QList<Pair> close = mapped(6, 1, 0, 0, 1, 5, 3);
    close.insert(1, Pair{11, 10.6f, 16, 13.6f});
    QTest::newRow("1 pixel apart keeps the first") << close << 6;
    // Points on the border row or column are skipped: 5 output pairs remain of 6.
    QList<Pair> border = mapped(5, 1, 0, 0, 1, 5, 3);
    border.insert(2, Pair{0.4f, 150, 5.4f, 153});
    QTest::newRow("border pixel skipped") << border << 5;
}

void TestSift::outputRules()
{
    QFETCH(QList<Pair>, pairs);
    QFETCH(int, result);
    SIFTObject a, b;
    fill(a, b, pairs, 2000);
    std::vector<tagSIFTPOINT> out{{1, 2}};
    QCOMPARE(APMK_SIFTMatching(&a, &b, &out), result);
    QCOMPARE(out.size(), size_t(2 * result));
    // Every output pair is one of the inputs, rounded, in input order.
    int from = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        while (from < pairs.size()
               && !(int(pairs[from].xa + 0.5f) == out[i].x && int(pairs[from].ya + 0.5f) == out[i].y
                    && int(pairs[from].xb + 0.5f) == out[i + 1].x && int(pairs[from].yb + 0.5f) == out[i + 1].y))
            ++from;
        QVERIFY(from < pairs.size());
        ++from;
    }
    if (QByteArray(QTest::currentDataTag()) == "1 pixel apart keeps the first") {
        QCOMPARE(out[0].x, 10);
        QCOMPARE(out[2].x, 50);
    }
}

void TestSift::nullObjects()
{
    SIFTObject a;
    std::vector<tagSIFTPOINT> out{{1, 2}, {3, 4}};
    QCOMPARE(APMK_SIFTMatching(nullptr, &a, &out), -2);
    QCOMPARE(APMK_SIFTMatching(&a, nullptr, &out), -2);
    QCOMPARE(out.size(), size_t(2));
    QCOMPARE(out[1].y, 4);
    // Objects without features give 0 and empty the list.
    SIFTObject b;
    QCOMPARE(APMK_SIFTMatching(&a, &b, &out), 0);
    QVERIFY(out.empty());
}

void TestSift::cancelAtEveryReport()
{
    struct Log
    {
        QList<int> percents;
        int cancelAt = -1;
    };
    const auto progress = [](int percent, bool* cancel, void* user) {
        auto* log = static_cast<Log*>(user);
        if (log->percents.size() == log->cancelAt)
            *cancel = true;
        log->percents << percent;
    };
    const SiftPicture pic = SiftViews().render(96, 80, kSource);
    const _tagPixelArray pixels = pixelsOf(pic);

    Log full;
    Sift object(APMK_CreateObject(&pixels));
    QCOMPARE(APMK_SIFTDetecting(object.get(), 10, 60, &full, progress), 0);
    QVERIFY(!object->Features().empty());
    // 10, then buffers at 10 + 0.08 x 10, the scale space up to 20, one report per keypoint.
    QCOMPARE(full.percents.first(), 10);
    QVERIFY(full.percents.contains(20));
    for (int i = 1; i < full.percents.size(); ++i)
        QVERIFY(full.percents[i - 1] <= full.percents[i] && full.percents[i] < 60);

    for (int at = 0; at < full.percents.size(); ++at) {
        Log log;
        log.cancelAt = at;
        Sift cancelled(APMK_CreateObject(&pixels));
        QCOMPARE(APMK_SIFTDetecting(cancelled.get(), 10, 60, &log, progress), -1);
        QCOMPARE(log.percents.size(), at + 1);
        QVERIFY(!cancelled->image);
        QVERIFY(!cancelled->gradients);
        QVERIFY(cancelled->octaves.empty());
        QVERIFY(!cancelled->scratch);
        QVERIFY(cancelled->keypoints.empty());
    }
}

QTEST_APPLESS_MAIN(TestSift)
#include "tst_sift.moc"
