#include "BlendChecks.h"
#include "LayerAlignment.h"
#include "MovingSubject.h"
#include "StitchTestHost.h"

#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

// Hand-held-like sets of real photographs in which something moved between
// two neighbouring shots (a person walking, an object put elsewhere), down
// the main road as the panorama engine takes them: every photo stays, in
// order, registered against the truth, and the result shows the subject
// once, never a see-through blend of its two places.
class TestMovingSubject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stitchesWithTheSubjectOnce_data();
    void stitchesWithTheSubjectOnce();

private:
    QString artefacts() const;
};

namespace {

QString mate(const char* name)
{
    return MovingSubject::matePhoto(name);
}

QString plasma(const char* name)
{
    return MovingSubject::plasmaPhoto(name);
}

} // namespace

void TestMovingSubject::initTestCase()
{
    if (!QFileInfo::exists(mate("GreenMeadow.jpg")))
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
    if (plasma("Path").isEmpty())
        QSKIP("plasma-workspace-wallpapers is not installed (scripts/test installs it)");
    QDir().mkpath(artefacts());
}

QString TestMovingSubject::artefacts() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/movingsubject-artefacts");
}

void TestMovingSubject::stitchesWithTheSubjectOnce_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("subject"); // empty: no subject
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("move");
    QTest::addColumn<int>("pair");
    QTest::addColumn<bool>("horizontalPair");
    using S = MovingSubject::Shape;
    const QString cups = plasma("ColorfulCups"), leaf = plasma("FallenLeaf"), flower = mate("FreshFlower.jpg"),
                  ladybird = mate("LadyBird.jpg");
    QTest::newRow("row of 3, figure 0.4") << mate("GreenMeadow.jpg") << 0 << 3 << 1 << ladybird << int(S::Figure) << 0.4
                                          << 0.09 << 1 << true;
    QTest::newRow("row of 3, no subject") << mate("GreenMeadow.jpg") << 0 << 3 << 1 << QString() << 0 << 0.0 << 0.0
                                          << 1 << true;
    QTest::newRow("row of 4, object 0.25") << plasma("Path") << 0 << 4 << 1 << flower << int(S::Egg) << 0.25 << 0.09
                                           << 1 << true;
    QTest::newRow("row of 4, object 0.4") << mate("GreenMeadow.jpg") << 0 << 4 << 1 << flower << int(S::Egg) << 0.4
                                           << 0.1 << 1 << true;
    QTest::newRow("row of 5, figure 0.25") << mate("Dune.jpg") << 0 << 5 << 1 << leaf << int(S::Figure) << 0.25
                                           << 0.06 << 2 << true;
    QTest::newRow("row of 5, object 0.1") << mate("GreenMeadow.jpg") << 0 << 5 << 1 << cups << int(S::Egg) << 0.1 << 0.05
                                          << 3 << true;
    QTest::newRow("column of 3, figure 0.3") << mate("Dune.jpg") << 1 << 1 << 3 << ladybird << int(S::Figure)
                                             << 0.3 << 0.1 << 0 << false;
    QTest::newRow("2 x 2, object 0.3") << plasma("Path") << 3 << 2 << 2 << flower << int(S::Egg) << 0.3
                                       << 0.08 << 0 << true;
    QTest::newRow("3 x 3, figure 0.4") << plasma("Path") << 3 << 3 << 3 << cups << int(S::Figure) << 0.4
                                       << 0.07 << 4 << true;
}

void TestMovingSubject::stitchesWithTheSubjectOnce()
{
    QFETCH(QString, scene);
    QFETCH(int, style);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QString, subject);
    QFETCH(int, shape);
    QFETCH(double, size);
    QFETCH(double, move);
    QFETCH(int, pair);
    QFETCH(bool, horizontalPair);
    MovingSubject::Setup setup = MovingSubject::Setup::views(scene, style, cols, rows);
    setup.subjectPhoto = subject;
    setup.shape = MovingSubject::Shape(shape);
    setup.subjectHeight = size;
    setup.move = move;
    setup.pair = pair;
    setup.horizontalPair = horizontalPair;
    const MovingSubject set(setup);
    QVERIFY(set.isValid());
    const int n = set.count(), width = set.width(), height = set.height();

    // Given in reverse, as the panorama engine takes them: the automatic
    // ordering puts them back, and the stitch keeps every photo in that
    // order.
    StitchTestHost host;
    QList<int> views;
    for (int j = 0; j < n; ++j)
        views << n - 1 - j;
    QStringList loaded;
    CStitchOptions* job = set.loadedJob(host, views, &loaded);
    QVERIFY(job);
    auto release = qScopeGuard([job] { PSReleaseStitch(job); });
    QStringList order = loaded;
    int c = 0, r = 0;
    QCOMPARE(PSAutoOrder(job, order, &c, &r, true, 4, 4), 0);
    QStringList inOrder;
    for (int i = 0; i < n; ++i)
        inOrder << QStringLiteral("view%1").arg(i);
    QCOMPARE(order, inOrder);
    QCOMPARE(c, cols);
    QCOMPARE(r, rows);
    QStringList names;
    void* dib = nullptr;
    tagRECT crop{};
    const int code = DEZeviDirevi(job, 0, &c, &r, names, &dib, nullptr, nullptr, nullptr, nullptr, &crop);
    QCOMPARE(code, 0);
    QCOMPARE(c, cols);
    QCOMPARE(r, rows);
    QVERIFY(names.isEmpty());
    QCOMPARE(job->m_Matrix.m_lCount, n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(LayerAlignment::viewOf(&job->m_Matrix.m_pElements[i]), i);

    // Registration against the truth, lens distortion and all: the pair
    // model's place for a grid of the neighbour's pixels.
    const double f = job->m_dFocalLength;
    const QPointF centre((width - 1) * 0.5, (height - 1) * 0.5);
    QList<double> misses;
    const CStitchMatrix& m = job->m_Matrix;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            for (const bool across : {true, false}) {
                const int e = row * cols + col, nb = across ? e + 1 : e + cols;
                if ((across && col + 1 >= cols) || (!across && row + 1 >= rows))
                    continue;
                const CStitchTransform& model =
                    across ? m.m_pElements[e].m_RightTransform : m.m_pElements[e].m_LowerTransform;
                for (int y = 4; y < height; y += 8)
                    for (int x = 4; x < width; x += 8) {
                        QPointF truth;
                        if (!set.map(nb, e, QPointF(x, y), &truth) || truth.x() < 0 || truth.y() < 0
                            || truth.x() > width - 1 || truth.y() > height - 1)
                            continue;
                        const QPointF d = LayerAlignment::rotate(model.m_Matrix, f, QPointF(x, y), centre, centre)
                                          - truth;
                        misses << std::hypot(d.x(), d.y());
                    }
            }
    QVERIFY(misses.size() > 100);
    std::sort(misses.begin(), misses.end());
    const double median = misses.at(misses.size() / 2);
    qInfo("registration: median %.2f px, 90 %% under %.2f px", median, misses.at(misses.size() * 9 / 10));
    QVERIFY2(median < 1.5, qPrintable(QString::number(median)));

    const QImage result = BlendChecks::resultImage(job);
    QVERIFY(!result.isNull());
    result.save(artefacts() + QStringLiteral("/%1.png").arg(QTest::currentDataTag()));
    if (subject.isEmpty())
        return;
    // The subject once: each of its places shows it or the background
    // behind it, and never both shots' subject.
    const MovingSubject::Seen first = set.seenInPanorama(job, result, 0);
    const MovingSubject::Seen second = set.seenInPanorama(job, result, 1);
    qInfo("first place: subject %.2f, blended %.2f over %d; second place: subject %.2f, blended %.2f over %d",
          first.subject, first.blended, first.pixels, second.subject, second.blended, second.pixels);
    // Each place wholly one shot: its median share near 0 or 1. Bright
    // pixels go through the colour correction's curve, not the gain taken
    // from the background, so a few of a clean copy land in between;
    // a ghost puts most of them there.
    for (const MovingSubject::Seen& seen : {first, second}) {
        QVERIFY(seen.pixels >= 100);
        QVERIFY2(std::abs(seen.subject - 0.5) > 0.3, qPrintable(QString::number(seen.subject)));
        QVERIFY2(seen.blended < 0.5, qPrintable(QString::number(seen.blended)));
    }
    // Not both shots' subject.
    QVERIFY(first.subject < 0.5 || second.subject < 0.5);
}

QTEST_MAIN(TestMovingSubject)
#include "tst_movingsubject.moc"
