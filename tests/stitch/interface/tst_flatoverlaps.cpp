#include "MovingSubject.h"
#include "StitchTestHost.h"

#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchOptions.h"

#include <QtTest>

// Camera-like sets of real photographs whose overlaps hold too little to
// match or to judge (storm cloud, night sky, pastel haze, faint or
// repeating detail), down the main road as the panorama engine takes them.
// Vignetting and broad gradients give such overlaps shape enough to look
// placeable, and the coarse search places them anywhere: the stitch either
// puts every photo where it belongs or refuses (naming the photos where
// nothing could be matched), and never returns a wrong join as a success.
class TestFlatOverlaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeOrRefused_data();
    void wholeOrRefused();
};

void TestFlatOverlaps::initTestCase()
{
    if (const char* missing = MovingSubject::missingPhotoPackage("Storm.jpg", "PastelHills"))
        QSKIP(missing);
}

void TestFlatOverlaps::wholeOrRefused_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("mustStitch");
    QTest::addColumn<bool>("named"); // a refusal must name the photos
    const QString storm = MovingSubject::matePhoto("Storm.jpg");
    // Each of these once came back as a success with pairs 10 to 390
    // pixels from the truth, or in the wrong order: nothing in them could
    // be matched.
    QTest::newRow("storm cloud, row of 4") << storm << 0 << 4 << 1 << false << true;
    QTest::newRow("storm cloud, column of 3") << storm << 1 << 1 << 3 << false << true;
    QTest::newRow("night sky, row of 5") << MovingSubject::plasmaPhoto("summer_1am") << 0 << 5 << 1 << false << true;
    QTest::newRow("kite in the sky, row of 4") << MovingSubject::plasmaPhoto("Kite") << 0 << 4 << 1 << false << true;
    QTest::newRow("pastel haze, 2 x 2") << MovingSubject::plasmaPhoto("PastelHills") << 3 << 2 << 2 << false << true;
    // Block matching paired up noise in the sea-and-sky overlap (detail
    // under a level): matched, but nothing the agreement could judge.
    QTest::newRow("sea and sky, column of 3") << MovingSubject::matePhoto("Aqua.jpg") << 1 << 1 << 3 << false << true;
    // A faint overlap (detail under 2 levels) that nothing was matched in
    // and that disagrees: named as unmatched, not taken for two places.
    QTest::newRow("cascade, row of 4") << MovingSubject::plasmaPhoto("Cascade") << 0 << 4 << 1 << false << true;
    // Matched, and wrong: a faint overlap 48 pixels off, and a pair 19
    // pixels off whose model kept every twin.
    QTest::newRow("autumn wood, row of 4") << MovingSubject::plasmaPhoto("Autumn") << 0 << 4 << 1 << false << false;
    QTest::newRow("garden, 3 x 3") << MovingSubject::matePhoto("Garden.jpg") << 3 << 3 << 3 << false << false;
    // Detail everywhere: every pair matched, the set stitches.
    QTest::newRow("meadow, row of 4") << MovingSubject::matePhoto("GreenMeadow.jpg") << 0 << 4 << 1 << true << false;
}

void TestFlatOverlaps::wholeOrRefused()
{
    QFETCH(QString, scene);
    QFETCH(int, style);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(bool, mustStitch);
    QFETCH(bool, named);
    const MovingSubject set(MovingSubject::Setup::views(scene, style, cols, rows));
    QVERIFY(set.isValid());
    const int n = set.count();

    StitchTestHost host;
    QList<int> views;
    for (int i = 0; i < n; ++i)
        views << i;
    QStringList loaded;
    CStitchOptions* job = set.loadedJob(host, views, &loaded);
    QVERIFY(job);
    auto release = qScopeGuard([job] { PSReleaseStitch(job); });
    QStringList order = loaded;
    int c = 0, r = 0;
    QCOMPARE(PSAutoOrder(job, order, &c, &r, true, 4, 4), 0);
    QStringList names;
    void* dib = nullptr;
    tagRECT crop{};
    const int code = DEZeviDirevi(job, 0, &c, &r, names, &dib, nullptr, nullptr, nullptr, nullptr, &crop);

    if (code == 0) {
        const QList<double> misses = set.pairMisses(job);
        qInfo("stitched in %s; each pair's median distance from the truth: %s", qPrintable(order.join(' ')),
              qPrintable([&misses] {
                  QStringList s;
                  for (double m : misses)
                      s << QString::number(m, 'f', 1);
                  return s.join(' ');
              }()));
        QCOMPARE(order, loaded);
        QCOMPARE(c, cols);
        QCOMPARE(r, rows);
        QCOMPARE(job->m_Matrix.m_lCount, n);
        for (double miss : misses) {
            QVERIFY2(miss >= 0.0, "a pair of views that share nothing was joined");
            QVERIFY2(miss < 3.0, qPrintable(QString::number(miss)));
        }
        return;
    }
    QVERIFY2(!mustStitch, qPrintable(QString::number(code)));
    if (!named && code == StitchPairMismatch) {
        qInfo("refused: a pair does not show one scene");
        return;
    }
    QCOMPARE(code, int(StitchPairUnmatched));
    QStringList unmatched;
    QCOMPARE(PSGetUnmatchedImages(job, unmatched), 0);
    qInfo("refused, naming %s", qPrintable(unmatched.join(' ')));
    QVERIFY(unmatched.size() >= 2);
    for (const QString& name : unmatched)
        QVERIFY2(loaded.contains(name), qPrintable(name));
}

QTEST_MAIN(TestFlatOverlaps)
#include "tst_flatoverlaps.moc"
