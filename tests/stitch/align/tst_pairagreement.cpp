#include "StitchTestHost.h"
#include "SyntheticViews.h"
#include "UnjoinablePairs.h"

#include "stitch/align/CStitchAlign.h"
#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"
#include "stitch/job/NeighbourPairs.h"

#include <QtTest>

#include <cmath>
#include <memory>

using Job = std::unique_ptr<CStitchOptions, void (*)(CStitchOptions*)>;

// After alignment every neighbour pair is judged on its own overlap: views
// of real photographs that join agree, pairs no alignment can join end the
// stitch with -6, and flat overlaps are not judged at all.
class TestPairAgreement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinablePairsAgree_data();
    void joinablePairsAgree();
    void unjoinablePairsAreRefused_data();
    void unjoinablePairsAreRefused();
    void otherPlacesAreRefused_data();
    void otherPlacesAreRefused();
    void flatOverlapIsNotJudged();
    void pairsSideBySideAsOneByOne();
    void bandSumsOnEveryKernel();
    void normalRowsOnEveryKernel();
};

namespace {

// A loaded job of the given packed views, ordered as given.
Job loaded(StitchTestHost& host, const QList<QByteArray>& views, int width, int height, tagStitchStyle style,
           STITCHMETHOD method, int cols, int rows)
{
    tagStitchCallbacks table = host.callbacks();
    Job job(PSCreateStitch(style, StitchOutputOriginal, method, &table), PSReleaseStitch);
    QStringList names;
    QList<tagPOINT> sizes;
    for (int i = 0; i < views.size(); ++i) {
        names << QStringLiteral("view%1").arg(i);
        sizes << tagPOINT{width, height};
        host.addImage(names.last(), views.at(i));
    }
    if (!job || PSLoadImages(job.get(), int(names.size()), names, sizes.data()) != 0)
        return Job(nullptr, PSReleaseStitch);
    job->m_Matrix.m_lCols = cols;
    job->m_Matrix.m_lRows = rows;
    job->m_Matrix.m_lCount = cols * rows;
    return job;
}

QByteArray packed(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return StitchTestHost::packed24(rgb.width(), rgb.height(),
                                    [&rgb](int x, int y) { return unsigned(rgb.pixel(x, y) & 0xFFFFFF); });
}

// Every neighbour pair's agreement on the agreement layer.
QList<CStitchAlign::PairAgreement> agreements(CStitchOptions* job)
{
    CStitchAlign align(job);
    const CStitchMatrix& grid = job->m_Matrix;
    QList<CStitchAlign::PairAgreement> out;
    for (int row = 0; row < grid.m_lRows; ++row)
        for (int col = 0; col < grid.m_lCols; ++col)
            for (const bool horizontal : {true, false}) {
                if (!grid.GetElement(horizontal ? col + 1 : col, horizontal ? row : row + 1))
                    continue;
                CStitchAlign::PairAgreement a;
                if (align.MeasurePair(col, row, horizontal, align.AgreementLayer(), &a) == 0)
                    out << a;
            }
    return out;
}

} // namespace

void TestPairAgreement::initTestCase()
{
    if (SyntheticViews::photoPath(QStringLiteral("GreenMeadow.jpg")).isEmpty())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
}

void TestPairAgreement::joinablePairsAgree_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("method");
    QTest::newRow("row, exposures, noise and JPEG") << "Dune.jpg" << 0 << 0;
    QTest::newRow("column, rolled") << "GreenMeadow.jpg" << 1 << 0;
    QTest::newRow("telephoto row") << "GreenMeadow.jpg" << 0 << 1;
}

void TestPairAgreement::joinablePairsAgree()
{
    QFETCH(QString, photo);
    QFETCH(int, style);
    QFETCH(int, method);
    const int width = 320, height = 240;
    const bool telephoto = method == StitchMethodTelephoto;
    const double focal = width / 2.0 / std::tan(25 * M_PI / 180);
    const SyntheticViews views(QImage(SyntheticViews::photoPath(photo)),
                               telephoto ? SyntheticViews::Surface::Plane : SyntheticViews::Surface::Sphere, width,
                               height, telephoto ? 400.0 : focal, 1.0);
    QList<SyntheticViews::Camera> cameras;
    if (telephoto) {
        for (int i = 0; i < 3; ++i)
            cameras << SyntheticViews::Camera{0, 0, 0, i * 190.0, i * 6.0};
    } else {
        cameras = SyntheticViews::rolled(style == 0 ? views.row(3, 0.4) : views.column(3, 0.4));
    }
    const QList<SyntheticViews::Hardship> hardships = SyntheticViews::hardships(3);
    QList<QByteArray> packedViews;
    for (int i = 0; i < 3; ++i)
        packedViews << (style == 0 && !telephoto ? views.render(cameras.at(i), hardships.at(i))
                                                 : views.render(cameras.at(i)));
    StitchTestHost host;
    Job job = loaded(host, packedViews, width, height, tagStitchStyle(style), STITCHMETHOD(method),
                     style == 0 ? 3 : 1, style == 0 ? 1 : 3);
    QVERIFY(job);
    QCOMPARE(CStitchAlign(job.get()).Run(), 0);
    const QList<CStitchAlign::PairAgreement> pairs = agreements(job.get());
    QCOMPARE(pairs.size(), 2);
    for (const CStitchAlign::PairAgreement& a : pairs) {
        qInfo("correlation %.3f, agreeing %.2f, kept %.2f, detail %.1f over %d pixels", a.correlation, a.agreeing,
              a.kept, a.detail, a.samples);
        QVERIFY(a.judged);
        QVERIFY2(a.agreeing >= 0.9, qPrintable(QString::number(a.agreeing)));
        QVERIFY(!CStitchAlign::Refused(a));
    }
}

void TestPairAgreement::unjoinablePairsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("upsideDown"); // as a packed bitmap's rows come from a picture file
    for (const QString& kind : UnjoinablePairs::kinds())
        for (const bool upsideDown : {false, true})
            QTest::addRow("%s%s", qPrintable(kind), upsideDown ? ", upside down" : "") << kind << upsideDown;
}

void TestPairAgreement::unjoinablePairsAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, upsideDown);
    const QList<QImage> photos = UnjoinablePairs::make(kind);
    QCOMPARE(photos.size(), 2);
    StitchTestHost host;
    Job job = loaded(host, {packed(photos.at(0).mirrored(false, upsideDown)), packed(photos.at(1).mirrored(false, upsideDown))},
                     320, 240, StitchStyleHorizontal, StitchMethodCalibrated, 2, 1);
    QVERIFY(job);
    QCOMPARE(CStitchAlign(job.get()).Run(), int(StitchPairMismatch));
    const QList<CStitchAlign::PairAgreement> pairs = agreements(job.get());
    QCOMPARE(pairs.size(), 1);
    const CStitchAlign::PairAgreement& a = pairs.first();
    qInfo("correlation %.3f, agreeing %.2f, kept %.2f, detail %.1f over %d pixels", a.correlation, a.agreeing, a.kept,
          a.detail, a.samples);
    QVERIFY(a.judged);
    QVERIFY(a.agreeing < CStitchAlign::kMinimumAgreeing);
    QVERIFY(CStitchAlign::Refused(a));

    // The whole road ends the same way, its progress at 100, the grid as
    // the caller gave it and nothing rendered.
    int cols = 2, rows = 1;
    QStringList names;
    void* dib = nullptr;
    host.progress.clear();
    QCOMPARE(DEZeviDirevi(job.get(), 0, &cols, &rows, names, &dib, nullptr, nullptr, nullptr, nullptr, nullptr),
             int(StitchPairMismatch));
    QCOMPARE(host.progress.last(), 100);
    QCOMPARE(cols, 2);
    QCOMPARE(rows, 1);
    QVERIFY(!dib);
    QVERIFY(!job->m_hResultDib);
}

namespace {

QString wallpaper(const char* name)
{
    const QDir images(QStringLiteral("/usr/share/wallpapers/%1/contents/images").arg(QLatin1String(name)));
    const QStringList files = images.entryList({QStringLiteral("2560x1600.jpg"), QStringLiteral("3840x2160.png")});
    return files.isEmpty() ? QString() : images.filePath(files.first());
}

} // namespace

void TestPairAgreement::otherPlacesAreRefused_data()
{
    // Photographs a user might take for one panorama by mistake: two
    // places (Plasma's and mate's photographs), and one place from
    // viewpoints too far apart to overlap.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QPoint>("cut"); // where the second view is cut, in its photograph
    const QString mate = QStringLiteral("/usr/share/backgrounds/mate/nature/");
    QTest::newRow("autumn and by the water") << wallpaper("Autumn") << wallpaper("BytheWater") << QPoint(900, 700);
    QTest::newRow("by the water and cold ripple") << wallpaper("BytheWater") << wallpaper("ColdRipple") << QPoint(1200, 600);
    QTest::newRow("storm and kite") << mate + QStringLiteral("Storm.jpg") << wallpaper("Kite") << QPoint(700, 900);
    QTest::newRow("fallen leaf and summer night") << wallpaper("FallenLeaf") << wallpaper("summer_1am") << QPoint(1000, 800);
    QTest::newRow("dune and fallen leaf") << mate + QStringLiteral("Dune.jpg") << wallpaper("FallenLeaf") << QPoint(1300, 500);
    QTest::newRow("meadow, 70 degrees apart") << mate + QStringLiteral("GreenMeadow.jpg") << QString() << QPoint();
}

void TestPairAgreement::otherPlacesAreRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QPoint, cut);
    const int width = 320, height = 240;
    if (first.isEmpty())
        QSKIP("plasma-workspace-wallpapers is not installed (scripts/test installs it)");
    QList<QByteArray> views;
    if (second.isEmpty()) {
        // Two turns of the camera 70 degrees apart, 60-degree views.
        const SyntheticViews scene(QImage(first), SyntheticViews::Surface::Cylinder, width, height,
                                   width / 2.0 / std::tan(30 * M_PI / 180), 1.0);
        views << scene.render(SyntheticViews::Camera{-35 * M_PI / 180, 0, 0})
              << scene.render(SyntheticViews::Camera{35 * M_PI / 180, 0, 0});
    } else {
        const QImage a(first), b(second);
        QVERIFY(!a.isNull() && !b.isNull());
        // Each photograph at a quarter of its size: a view's worth of detail.
        const QImage smallA = a.scaled(a.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage smallB = b.scaled(b.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        views << packed(smallA.copy((smallA.width() - width) / 2, (smallA.height() - height) / 2, width, height))
              << packed(smallB.copy(std::min(cut.x() / 4, smallB.width() - width), std::min(cut.y() / 4, smallB.height() - height),
                                    width, height));
    }
    StitchTestHost host;
    Job job = loaded(host, views, width, height, StitchStyleHorizontal, StitchMethodCalibrated, 2, 1);
    QVERIFY(job);
    const int code = CStitchAlign(job.get()).Run();
    const QList<CStitchAlign::PairAgreement> pairs = agreements(job.get());
    QCOMPARE(pairs.size(), 1);
    const CStitchAlign::PairAgreement& a = pairs.first();
    qInfo("correlation %.3f, agreeing %.2f, kept %.2f, detail %.1f over %d pixels", a.correlation, a.agreeing, a.kept,
          a.detail, a.samples);
    QCOMPARE(code, int(StitchPairMismatch));
}

void TestPairAgreement::flatOverlapIsNotJudged()
{
    // Two parts of an out-of-focus photograph that do not overlap, with
    // sensor noise: too little detail for the agreement to tell a wrong
    // join from a right one. Block matching finds nothing in them, and the
    // coarse offset's place is no clearer a meeting of their broad shapes
    // than the places beside it, so the stitch ends naming both photos
    // rather than returning the guess as a success.
    const QImage garden(SyntheticViews::photoPath(QStringLiteral("Garden.jpg")));
    QVERIFY(!garden.isNull());
    QList<QByteArray> photos;
    for (const QPoint& at : {QPoint(0, 0), QPoint(900, 1200)}) {
        const QImage part = garden.copy(at.x(), at.y(), 320, 240).convertToFormat(QImage::Format_RGB32);
        quint32 noise = 12345;
        photos << StitchTestHost::packed24(320, 240, [&](int x, int y) {
            noise = noise * 1664525u + 1013904223u;
            const int d = int((noise >> 24) % 5) - 2;
            const QRgb p = part.pixel(x, y);
            auto c = [d](int v) { return unsigned(std::clamp(v + d, 0, 255)); };
            return c(qRed(p)) << 16 | c(qGreen(p)) << 8 | c(qBlue(p));
        });
    }
    StitchTestHost host;
    Job job = loaded(host, photos, 320, 240, StitchStyleHorizontal, StitchMethodCalibrated, 2, 1);
    QVERIFY(job);
    QCOMPARE(CStitchAlign(job.get()).Run(), int(StitchPairUnmatched));
    QCOMPARE(QStringList(job->m_UnmatchedNames), (QStringList{"view0", "view1"}));
    const QList<CStitchAlign::PairAgreement> pairs = agreements(job.get());
    QCOMPARE(pairs.size(), 1);
    qInfo("detail %.2f over %d pixels", pairs.first().detail, pairs.first().samples);
    QVERIFY(!pairs.first().judged);
    QVERIFY(pairs.first().detail < CStitchAlign::kJudgedDetail);
}

QTEST_MAIN(TestPairAgreement)
void TestPairAgreement::pairsSideBySideAsOneByOne()
{
    // The pair checks measure a set's pairs side by side on layers locked
    // once for all of them: each figure must be what measuring the pairs
    // one at a time gives, in a 3 x 2 tile whose photos each sit in two to
    // three pairs, with a pair moved off its place among them.
    const int width = 320, height = 240;
    const double focal = width / 2.0 / std::tan(25 * M_PI / 180);
    const SyntheticViews views(QImage(SyntheticViews::photoPath(QStringLiteral("Dune.jpg"))),
                               SyntheticViews::Surface::Sphere, width, height, focal, 1.0);
    const QList<SyntheticViews::Camera> cameras = views.tile(3, 2, 0.4);
    QList<QByteArray> packedViews;
    for (const SyntheticViews::Camera& camera : cameras)
        packedViews << views.render(camera);
    StitchTestHost host;
    Job job = loaded(host, packedViews, width, height, StitchStyleTile, StitchMethodCalibrated, 3, 2);
    QVERIFY(job);
    QCOMPARE(CStitchAlign(job.get()).Run(), 0);
    CStitchElement* moved = job->m_Matrix.GetElement(1, 0);
    QVERIFY(moved);
    moved->m_RightTransform.m_Matrix[2] += 0.03;

    CStitchAlign align(job.get());
    const int layer = align.AgreementLayer();
    std::vector<NeighbourPair> pairs;
    for (const NeighbourPair& p : NeighbourPairs(job->m_Matrix))
        pairs.push_back(p);
    // A pair outside the grid, and one whose neighbour would lie past the
    // grid's edge, are refused as one by one.
    NeighbourPair outside;
    outside.col = 5, outside.row = 5;
    pairs.push_back(outside);
    NeighbourPair edge;
    edge.col = 2, edge.row = 0, edge.horizontal = true;
    pairs.push_back(edge);
    QCOMPARE(pairs.size(), size_t(9));

    std::vector<int> codes;
    std::vector<CStitchAlign::PairAgreement> together;
    align.MeasurePairs(pairs, layer, &codes, &together);
    const std::vector<double> dips = align.PlacementDips(pairs, layer);
    QCOMPARE(codes.size(), pairs.size());
    QCOMPARE(together.size(), pairs.size());
    QCOMPARE(dips.size(), pairs.size());
    int judged = 0, refused = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const NeighbourPair& p = pairs[i];
        CStitchAlign::PairAgreement alone;
        QCOMPARE(codes[i], align.MeasurePair(p.col, p.row, p.horizontal, layer, &alone));
        const CStitchAlign::PairAgreement& a = together[i];
        // The same figures to the bit.
        const double figures[][2] = {{a.correlation, alone.correlation}, {a.agreeing, alone.agreeing},
                                     {a.close, alone.close},             {a.weakest, alone.weakest},
                                     {a.detail, alone.detail},           {a.kept, alone.kept},
                                     {dips[i], align.PlacementDip(p.col, p.row, p.horizontal, layer)}};
        for (const auto& pair : figures)
            QVERIFY2(pair[0] == pair[1],
                     qPrintable(QStringLiteral("pair %1: %2 against %3").arg(i).arg(pair[0]).arg(pair[1])));
        QCOMPARE(a.samples, alone.samples);
        QCOMPARE(a.judged, alone.judged);
        judged += a.judged ? 1 : 0;
        refused += CStitchAlign::Refused(a) ? 1 : 0;
    }
    QCOMPARE(codes[7], int(StitchBadArgument));
    QCOMPARE(codes[8], int(StitchBadArgument));
    // The figures compared are real ones: the tile's pairs are judged, and
    // the pair moved is refused.
    QCOMPARE(judged, 7);
    QCOMPARE(refused, 1);
    QVERIFY(CStitchAlign::Refused(together[1]));
}

void TestPairAgreement::bandSumsOnEveryKernel()
{
    // By hand: in a 4 x 3 band the place (1.5, 0.25) lies between 2 and 4
    // above (3 at half way) and 10 and 6 below (8), a quarter down: 4.25.
    // The places on the band's last column, not a number, or not landed
    // are left out, as are those before the first.
    CStitchAlign::Band band;
    band.width = 4, band.height = 3;
    band.values = {0, 2, 4, 0, 0, 10, 6, 0, 0, 0, 0, 0};
    const double nan = std::nan("");
    const std::vector<double> u{1.5, 3.0, nan, 1.5, -0.5, 1.5};
    const std::vector<double> v{0.25, 0.5, 0.5, 0.25, 0.5, 1.0};
    const std::vector<unsigned char> ok{1, 1, 1, 0, 1, 1};
    const std::vector<double> b{2.0, 5.0, 5.0, 5.0, 5.0, 1.0};
    // The last: (1.5, 1) is 8 + (0 - 8) x 0 = 8 on the second row.
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx2}) {
        const CStitchAlign::BandSums sums =
            CStitchAlign::SumBandAgreement(band, 0, u.data(), v.data(), ok.data(), b.data(), u.size(), kernel);
        QCOMPARE(sums.in, std::size_t(2));
        QCOMPARE(sums.sa, 4.25 + 8.0);
        QCOMPARE(sums.sb, 3.0);
        QCOMPARE(sums.sab, 8.5 + 8.0);
        QCOMPARE(sums.saa, 18.0625 + 64.0);
        QCOMPARE(sums.sbb, 5.0);
    }

    // Places all over a band and round its margin, on every kernel: the
    // same sums to the last bit (a sum's order is the samples').
    QRandomGenerator random(11);
    CStitchAlign::Band wide;
    wide.width = 37, wide.height = 23;
    for (int i = 0; i < wide.width * wide.height; ++i)
        wide.values.push_back(float(random.bounded(2.0) - 1.0));
    std::vector<double> x, y, samples;
    std::vector<unsigned char> landed;
    for (int i = 0; i < 1003; ++i) {
        const int kind = int(random.bounded(10));
        x.push_back(kind == 0 ? 2.0 : kind == 1 ? wide.width - 3.0 : kind == 2 ? nan : random.bounded(43.0) - 3.0);
        y.push_back(kind == 3 ? 2.0 : kind == 4 ? wide.height - 3.0 : random.bounded(29.0) - 3.0);
        landed.push_back(random.bounded(5) ? 1 : 0);
        samples.push_back(random.bounded(1.0));
    }
    const CStitchAlign::BandSums plain = CStitchAlign::SumBandAgreement(
        wide, 2, x.data(), y.data(), landed.data(), samples.data(), x.size(), SimdKernel::Plain);
    QVERIFY(plain.in > 200);
    for (size_t n : {x.size(), size_t(3), size_t(0)}) {
        const CStitchAlign::BandSums one = CStitchAlign::SumBandAgreement(
            wide, 2, x.data(), y.data(), landed.data(), samples.data(), n, SimdKernel::Plain);
        const CStitchAlign::BandSums wideSums = CStitchAlign::SumBandAgreement(
            wide, 2, x.data(), y.data(), landed.data(), samples.data(), n, SimdKernel::Avx2);
        QCOMPARE(wideSums.in, one.in);
        QVERIFY(wideSums.sa == one.sa && wideSums.sb == one.sb && wideSums.sab == one.sab);
        QVERIFY(wideSums.saa == one.saa && wideSums.sbb == one.sbb);
    }
}

void TestPairAgreement::normalRowsOnEveryKernel()
{
    // By hand: a share of columns 0, 2 and 3 of four, started from sums
    // already made, and three rows (weights 2, 2, 0.5; residuals 1, -2,
    // 4). Column 1 is another pair's, and row 0's zero in column 3 adds
    // nothing to that column's entries.
    const std::vector<double> jac{1, 9, 2, 0, 0.5, 0, -1, 4, 3, 0, 1, 1};
    const std::vector<double> weights{2, 0.5};
    const std::vector<double> residuals{1, -2, 4};
    for (SimdKernel kernel : {SimdKernel::Plain, SimdKernel::Avx512}) {
        CStitchAlign::NormalShare share;
        share.count = 3;
        share.columns[0] = 0, share.columns[1] = 2, share.columns[2] = 3;
        share.along[0] = 1;
        share.sums[0][0] = 10;
        CStitchAlign::AddNormalRows(share, jac.data(), 4, weights.data(), residuals.data(), 0, 3, kernel);
        const double along[3] = {7, 10, -14};
        const double sums[3][3] = {{17, 4.5, 5.5}, {4.5, 10.5, -7.5}, {5.5, -7.5, 32.5}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(share.along[i], along[i]);
            for (int j = 0; j < 3; ++j)
                QCOMPARE(share.sums[i][j], sums[i][j]);
        }
    }

    // Random rows with zeros and a row that is not a number, for shares
    // of eight, five and three columns: every kernel the same doubles.
    QRandomGenerator random(5);
    constexpr size_t n = 11, rows = 301;
    std::vector<double> big(n * rows), w(rows / 2 + 1), r(rows);
    for (double& value : big)
        value = random.bounded(8) == 0 ? 0.0 : random.bounded(2.0) - 1.0;
    big[40 * n + 5] = std::nan("");
    for (double& value : w)
        value = random.bounded(1.0);
    for (double& value : r)
        value = random.bounded(6.0) - 3.0;
    const int columns[8] = {0, 1, 2, 5, 6, 7, 9, 10};
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (int count : {8, 5, 3}) {
        CStitchAlign::NormalShare plain;
        plain.count = count;
        std::copy(columns, columns + count, plain.columns);
        CStitchAlign::NormalShare wide = plain;
        CStitchAlign::AddNormalRows(plain, big.data(), n, w.data(), r.data(), 3, rows, SimdKernel::Plain);
        CStitchAlign::AddNormalRows(wide, big.data(), n, w.data(), r.data(), 3, rows, SimdKernel::Avx512);
        for (int i = 0; i < count; ++i) {
            QVERIFY(same(plain.along[i], wide.along[i]));
            for (int j = 0; j < count; ++j)
                QVERIFY2(same(plain.sums[i][j], wide.sums[i][j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
        // Column 5 (not a number in row 40) is in the first two shares.
        QCOMPARE(std::isnan(plain.sums[3][3]), count > 3);
        QVERIFY(std::isfinite(plain.sums[0][0]));
    }
}

#include "tst_pairagreement.moc"
