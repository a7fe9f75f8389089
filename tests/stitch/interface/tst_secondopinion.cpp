#include "LayerAlignment.h"
#include "MovingSubject.h"
#include "StitchTestHost.h"

#include "stitch/align/SiftCache.h"
#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <QtTest>

// Hand-held sets of real photographs that block matching alone placed
// wrongly in one pair, so the pair check refused the whole set: a pair
// whose coarse offset led block matching astray, or whose overlap a moved
// figure crosses. Each must now stitch, every photo in its place, every
// pair's model within 3 pixels of where the render truly put its photos.
class TestSecondOpinion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stitchesEveryPairRight_data();
    void stitchesEveryPairRight();
    void keypointsPassToAFreshJob();
};

void TestSecondOpinion::initTestCase()
{
    if (const char* missing = MovingSubject::missingPhotoPackage("GreenMeadow.jpg", "Path"))
        QSKIP(missing);
}

void TestSecondOpinion::stitchesEveryPairRight_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("variant"); // where the set's hand starts in the fixed patterns
    QTest::addColumn<QList<int>>("given"); // the views in the order handed over
    QTest::addColumn<QString>("subject"); // empty: no subject
    QTest::addColumn<int>("pair");
    QTest::addColumn<bool>("horizontalPair");
    const QString path = MovingSubject::plasmaPhoto("Path");
    // Block matching put two of the top row's pairs a pattern off.
    QTest::newRow("3 x 3 tile") << path << 3 << 3 << 3 << 0.33 << 148 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                << QString() << 0 << true;
    QTest::newRow("row of 5 given 3 0 4 1 2") << MovingSubject::plasmaPhoto("EveningGlow") << 0 << 5 << 1 << 0.36
                                              << 64 << QList<int>{3, 0, 4, 1, 2} << QString() << 0 << true;
    // A figure 0.4 of the view high walks through the top pair's overlap.
    QTest::newRow("2 x 2, figure moved") << path << 3 << 2 << 2 << 0.4 << 0 << QList<int>{0, 1, 2, 3}
                                         << MovingSubject::plasmaPhoto("ColorfulCups") << 0 << true;
}

void TestSecondOpinion::stitchesEveryPairRight()
{
    QFETCH(QString, scene);
    QFETCH(int, style);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(double, overlap);
    QFETCH(int, variant);
    QFETCH(QList<int>, given);
    QFETCH(QString, subject);
    QFETCH(int, pair);
    QFETCH(bool, horizontalPair);
    // As the hand-held survey shoots its sets: rolls up to 2.5 degrees.
    MovingSubject::Setup setup = MovingSubject::Setup::views(scene, style, cols, rows);
    setup.overlap = overlap;
    setup.maxRoll = 2.5;
    setup.variant = variant;
    setup.subjectPhoto = subject;
    setup.shape = MovingSubject::Shape::Figure;
    setup.subjectHeight = 0.4;
    setup.pair = pair;
    setup.horizontalPair = horizontalPair;
    const MovingSubject set(setup);
    QVERIFY(set.isValid());
    const int n = set.count();
    QCOMPARE(int(given.size()), n);

    StitchTestHost host;
    QStringList loaded;
    CStitchOptions* job = set.loadedJob(host, given, &loaded);
    QVERIFY(job);
    auto release = qScopeGuard([job] { PSReleaseStitch(job); });
    QStringList order = loaded;
    int c = 0, r = 0;
    QCOMPARE(PSAutoOrder(job, order, &c, &r, true, 4, 4), 0);
    QStringList names;
    void* dib = nullptr;
    tagRECT crop{};
    QCOMPARE(DEZeviDirevi(job, 0, &c, &r, names, &dib, nullptr, nullptr, nullptr, nullptr, &crop), 0);
    QCOMPARE(c, cols);
    QCOMPARE(r, rows);
    // No photo left out, each where the render put it.
    QVERIFY(names.isEmpty());
    QCOMPARE(job->m_Matrix.m_lCount, n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(LayerAlignment::viewOf(&job->m_Matrix.m_pElements[i]), i);
    // Every neighbour pair: a row or column has n - 1, a tile (cols - 1)
    // rows + (rows - 1) cols.
    const QList<double> misses = set.pairMisses(job);
    QCOMPARE(int(misses.size()), (cols - 1) * rows + (rows - 1) * cols);
    for (int k = 0; k < misses.size(); ++k)
        QVERIFY2(misses.at(k) >= 0.0 && misses.at(k) < 3.0,
                 qPrintable(QStringLiteral("pair %1: %2 px").arg(k).arg(misses.at(k))));
}

// A stitch tried again on a fresh job of the same photos takes over the
// keypoints the last job found, and places every pair exactly as a job
// that detected them itself.
void TestSecondOpinion::keypointsPassToAFreshJob()
{
    MovingSubject::Setup setup = MovingSubject::Setup::views(MovingSubject::plasmaPhoto("Path"), 0, 3, 1);
    setup.maxRoll = 2.5;
    const MovingSubject set(setup);
    QVERIFY(set.isValid());
    const QList<int> views{0, 1, 2};
    auto stitch = [](CStitchOptions* job, QList<double>* misses, const MovingSubject& s) {
        int c = 3, r = 1;
        QStringList names;
        void* dib = nullptr;
        tagRECT crop{};
        QCOMPARE(DEZeviDirevi(job, 0, &c, &r, names, &dib, nullptr, nullptr, nullptr, nullptr, &crop), 0);
        *misses = s.pairMisses(job);
    };

    StitchTestHost host;
    QStringList loaded;
    CStitchOptions* first = set.loadedJob(host, views, &loaded);
    QVERIFY(first);
    auto releaseFirst = qScopeGuard([&first] { PSReleaseStitch(first); });
    QList<double> detected;
    stitch(first, &detected, set);
    QVERIFY(first->m_pFeatures);
    const SiftCache* found = first->m_pFeatures.get();

    CStitchOptions* second = set.loadedJob(host, views, &loaded);
    QVERIFY(second);
    auto releaseSecond = qScopeGuard([second] { PSReleaseStitch(second); });
    PSPassFeatures(first, second);
    QVERIFY(!first->m_pFeatures);
    QCOMPARE(second->m_pFeatures.get(), found);
    // The first job goes before the second stitches: nothing of it is read.
    PSReleaseStitch(first);
    first = nullptr;
    QList<double> passed;
    stitch(second, &passed, set);
    QCOMPARE(second->m_pFeatures.get(), found);
    QCOMPARE(passed, detected);
    for (double miss : passed)
        QVERIFY(miss >= 0.0 && miss < 3.0);

    // Loading photos again forgets the keypoints: the names may now stand
    // for other pictures.
    tagPOINT sizes[3];
    for (tagPOINT& size : sizes)
        size = tagPOINT{set.width(), set.height()};
    QCOMPARE(PSLoadImages(second, 3, loaded, sizes), 0);
    QVERIFY(!second->m_pFeatures);
}

QTEST_MAIN(TestSecondOpinion)
#include "tst_secondopinion.moc"
