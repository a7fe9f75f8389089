#include "SkyRow.h"
#include "StitchTestHost.h"
#include "SyntheticViews.h"

#include "stitch/interface/PSStitch.h"
#include "stitch/job/CStitchElement.h"
#include "stitch/job/CStitchOptions.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

// A row of four photos whose first two are all sky, down the main road as
// the panorama engine takes them. Where the photos' overlaps hold nothing
// to match, the stitch either places every photo where it belongs, in the
// row's order, or refuses naming the photos; it never succeeds with a photo
// missing or out of place.
class TestMostlySky : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void skyRowIsWholeOrRefusedByName();
    void texturedHalfStitches();

private:
    struct Outcome
    {
        int code = 12345;
        int cols = 0;
        int rows = 0;
        QStringList order;   // grid order after a success
        QStringList named;   // the photos of a refusal
        QList<double> errors; // per neighbour pair, degrees off the truth
    };
    // Load, order and stitch the views given by index, in that order.
    Outcome stitch(const QList<int>& which);

    QImage m_scene;
};

void TestMostlySky::initTestCase()
{
    m_scene = SkyRow::scene();
    if (m_scene.isNull())
        QSKIP("mate-backgrounds is not installed (scripts/test installs it)");
}

TestMostlySky::Outcome TestMostlySky::stitch(const QList<int>& which)
{
    Outcome out;
    const SyntheticViews views = SkyRow::views(m_scene);
    const QList<SyntheticViews::Camera> cameras = SkyRow::cameras(views);
    StitchTestHost host;
    QStringList names;
    QList<tagPOINT> sizes;
    for (int i : which) {
        names << QStringLiteral("view%1").arg(i);
        sizes << tagPOINT{views.width(), views.height()};
        host.addImage(names.last(), SkyRow::render(views, i));
    }
    tagStitchCallbacks table = host.callbacks();
    CStitchOptions* job = PSCreateStitch(StitchStyleHorizontal, StitchOutputOriginal, StitchMethodCalibrated, &table);
    if (!job)
        return out;
    out.code = PSLoadImages(job, int(names.size()), names, sizes.data());
    QStringList ordered = names;
    if (out.code == 0)
        out.code = PSAutoOrder(job, ordered, &out.cols, &out.rows, true, 4, 4);
    void* dib = nullptr;
    tagRECT crop{};
    QStringList dropped;
    if (out.code == 0)
        out.code = DEZeviDirevi(job, 0, &out.cols, &out.rows, dropped, &dib, nullptr, nullptr, nullptr, nullptr, &crop);
    if (out.code == 0) {
        const CStitchMatrix& m = job->m_Matrix;
        for (int i = 0; i < out.cols * out.rows; ++i)
            out.order << m.m_pElements[i].m_Pyramid.m_strName;
        for (int i = 0; i + 1 < out.cols; ++i) {
            const int e = out.order[i].mid(4).toInt(), n = out.order[i + 1].mid(4).toInt();
            out.errors << SyntheticViews::rotationError(m.m_pElements[i].m_RightTransform.m_Matrix, cameras[e], cameras[n]);
        }
    } else {
        PSGetUnmatchedImages(job, out.named);
    }
    PSReleaseStitch(job);
    if (!host.clean())
        qWarning("%s", qPrintable(host.report()));
    return out;
}

void TestMostlySky::skyRowIsWholeOrRefusedByName()
{
    const Outcome out = stitch({0, 1, 2, 3});
    const QStringList all{"view0", "view1", "view2", "view3"};
    qInfo("code %d, grid %d x %d, order %s, named %s", out.code, out.cols, out.rows, qPrintable(out.order.join(' ')),
          qPrintable(out.named.join(' ')));
    if (out.code == 0) {
        // Every photo, in the row's order (either way round), each pair
        // within half a degree of the truth.
        QCOMPARE(out.cols * out.rows, 4);
        QStringList reversed = out.order;
        std::reverse(reversed.begin(), reversed.end());
        QVERIFY2(out.order == all || reversed == all, qPrintable(out.order.join(' ')));
        for (double error : out.errors)
            QVERIFY2(error < 0.5, qPrintable(QString::number(error)));
        return;
    }
    // Refused, naming the two sky photos among the photos given.
    QCOMPARE(out.code, int(StitchPairUnmatched));
    QVERIFY2(out.named.contains("view0") && out.named.contains("view1"), qPrintable(out.named.join(' ')));
    for (const QString& name : out.named)
        QVERIFY(all.contains(name));
}

void TestMostlySky::texturedHalfStitches()
{
    // The two photos with detail where they overlap join on their own: the
    // refusal above is the sky's, not theirs.
    const Outcome out = stitch({2, 3});
    QCOMPARE(out.code, 0);
    QCOMPARE(out.order, QStringList({"view2", "view3"}));
    QCOMPARE(out.errors.size(), 1);
    QVERIFY2(out.errors.first() < 0.5, qPrintable(QString::number(out.errors.first())));
}

QTEST_MAIN(TestMostlySky)
#include "tst_mostlysky.moc"
