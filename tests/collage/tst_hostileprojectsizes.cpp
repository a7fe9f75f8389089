// Small project files that ask for huge amounts of memory or time: a tiny
// picture stretched over a rectangle of gigapixels with a shadow, tens of
// thousands of texts, one large picture named a dozen times. Each is
// loaded, shown as a view shows it and saved again in a process of its own,
// which must end in time, within a memory bound, and loaded or refused with
// a message.
#include "support/MemoryProbeMain.h"

#include "appframe/ModalPrompts.h"
#include "canvas/AbstractContent.h"
#include "canvas/CPixmap.h"
#include "canvas/Canvas.h"
#include "canvas/PictureContent.h"
#include "collage/CollageProjectFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sys/resource.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int sanitizerFactor = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int sanitizerFactor = 2;
#else
constexpr int sanitizerFactor = 1;
#endif
#else
constexpr int sanitizerFactor = 1;
#endif

// The bounds a child must keep: 1 GB, doubled under the sanitizer, and an
// end. How fast it ends is bench_projecttext's to measure; the time here
// only tells a child that hangs or works for minutes, as these projects
// once did, from one that ends, on a machine shared with other tests.
const qint64 wallLimitMs = 30000LL * sanitizerFactor;
const int projectLimitMB = 1024;
const int smallPictureLimitMB = 256;

void report(const QString& key, const QString& value)
{
    std::fprintf(stdout, "%s %s\n", qUtf8Printable(key), qUtf8Printable(value));
    std::fflush(stdout);
}

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The processor time this process has spent, user and system: unlike the
// wall clock, it does not grow when other tests share the machine.
qint64 cpuMs()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

QByteArray projectOf(const QByteArray& contents)
{
    return "<?xml version=\"1.0\"?>\n<Collage format=\"2\" version=\"1\"><canvas><content>" + contents
        + "</content></canvas></Collage>\n";
}

QByteArray pictureElement(const QString& path, int width, int height, double shadow)
{
    return "<picture><rect><x>" + QByteArray::number(-width / 2) + "</x><y>" + QByteArray::number(-height / 2)
        + "</y><w>" + QByteArray::number(width) + "</w><h>" + QByteArray::number(height)
        + "</h></rect><pos><x>300</x><y>200</y></pos><zvalue>1</zvalue><visible>1</visible><frame>0</frame>"
          "<shadow blurRadius=\""
        + QByteArray::number(shadow) + "\" color=\"ff000000\"/><fileUrl>" + path.toUtf8()
        + "</fileUrl><effects/></picture>";
}

QByteArray texts(int count)
{
    QByteArray all;
    all.reserve(count * 120);
    for (int i = 0; i < count; ++i) {
        all += "<text><rect><x>-50</x><y>-10</y><w>100</w><h>20</h></rect><pos><x>" + QByteArray::number(i % 1000)
            + "</x><y>" + QByteArray::number(i / 1000) + "</y></pos><visible>1</visible><html-text>text "
            + QByteArray::number(i) + "</html-text></text>";
    }
    return all;
}

// An opaque picture whose left and right halves differ, so a mirrored copy
// tells itself from the original.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 200));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(220, 30, 10));
    return image;
}

// The child: loads the project, shows it in a view, saves it elsewhere;
// reports each step, the decodes of picture files and its own peak memory.
int projectChild(const QStringList& arguments)
{
    const QString project = arguments.value(1);
    const QString savedTo = arguments.value(2);
    // A failing save would otherwise wait for a click.
    ModalPrompts::setResponder([](const ModalPrompts::Request&) { return QMessageBox::Ok; });

    QElapsedTimer clock;
    clock.start();
    const int decodesBefore = PictureContent::fileDecodes();
    auto* canvas = new Canvas(96, 96, nullptr);
    const CollageProjectFile::LoadResult loaded = CollageProjectFile::load(project, canvas);
    const bool ok = loaded.status == CollageProjectFile::LoadStatus::Loaded;
    report(QStringLiteral("loaded"), ok ? QStringLiteral("1") : QStringLiteral("0"));
    report(QStringLiteral("loadMs"), QString::number(clock.elapsed()));
    report(QStringLiteral("message"), loaded.error.simplified());
    if (ok) {
        report(QStringLiteral("contents"), QString::number(canvas->contents().size()));
        int placeholders = 0;
        for (AbstractContent* content : canvas->contents()) {
            auto* picture = qobject_cast<PictureContent*>(content);
            placeholders += picture && picture->isPlaceholder() ? 1 : 0;
        }
        report(QStringLiteral("placeholders"), QString::number(placeholders));
        if (!canvas->contents().isEmpty()) {
            const QRect rect = canvas->contents().first()->contentRect();
            report(QStringLiteral("rect"), QStringLiteral("%1 %2").arg(rect.width()).arg(rect.height()));
        }

        {
            QGraphicsView view(canvas);
            view.resize(800, 600);
            view.show();
            QCoreApplication::processEvents();
            view.fitInView(canvas->itemsBoundingRect(), Qt::KeepAspectRatio);
            const QImage shown = view.viewport()->grab().toImage();
            report(QStringLiteral("shown"), QStringLiteral("%1 %2").arg(shown.width()).arg(shown.height()));
            QCoreApplication::processEvents();
            // Zoomed in on the first content's corner, as a user looking
            // closely: the content then spans far more than the screen.
            if (!canvas->contents().isEmpty()) {
                AbstractContent* first = canvas->contents().first();
                view.resetTransform();
                view.scale(8.0, 8.0);
                view.centerOn(first->mapToScene(first->contentRect().bottomRight()));
                const QImage close = view.viewport()->grab().toImage();
                report(QStringLiteral("close"), QStringLiteral("%1 %2").arg(close.width()).arg(close.height()));
                QCoreApplication::processEvents();
            }
        }
        report(QStringLiteral("shownMs"), QString::number(clock.elapsed()));

        const bool saved = CollageProjectFile::saveV2(savedTo, canvas);
        report(QStringLiteral("saved"), saved ? QStringLiteral("1") : QStringLiteral("0"));
    }
    report(QStringLiteral("decodes"), QString::number(PictureContent::fileDecodes() - decodesBefore));
    report(QStringLiteral("ms"), QString::number(clock.elapsed()));
    report(QStringLiteral("cpuMs"), QString::number(cpuMs()));
    report(QStringLiteral("peakKiB"), QString::number(peakKiB()));
    // The teardown of a large canvas is no part of the bound, but must not
    // crash either.
    delete canvas;
    return 0;
}

class TestHostileProjectSizes : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeProject(const QString& name, const QByteArray& contents)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".pmp2"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(projectOf(contents)) < 0)
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(QColor(30, 120, 60));
        QVERIFY(small.save(m_dir.filePath(QStringLiteral("small.png"))));
        QVERIFY(halves(3000, 2000).save(m_dir.filePath(QStringLiteral("large.png"))));
    }

    void cleanup() { PictureContent::setDecodeBudget(0); }

    // Expected: whether it loads, how many contents, the rectangle of the
    // first (held to the smallest limit on the longer side, 8192, since the
    // canvas is not laid out yet; the 64-pixel picture's own bound is
    // 16 x 64 = 1024), how many decodes of picture files, and the memory
    // bound of the child.
    void withinBounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("contentCount");
        QTest::addColumn<QString>("rect");
        QTest::addColumn<int>("decodes");
        QTest::addColumn<int>("memoryMB");

        const QString small = m_dir.filePath(QStringLiteral("small.png"));
        const QString large = m_dir.filePath(QStringLiteral("large.png"));
        QTest::newRow("tiny picture over 30000 x 30000 with a shadow")
            << "stretched30000" << pictureElement(small, 30000, 30000, 20) << 1 << "8192 8192" << 1
            << smallPictureLimitMB;
        QTest::newRow("tiny picture over 10000 x 10000 with a shadow")
            << "stretched10000" << pictureElement(small, 10000, 10000, 20) << 1 << "8192 8192" << 1
            << smallPictureLimitMB;
        QTest::newRow("wide rectangle keeps its aspect")
            << "wide" << pictureElement(small, 40000, 10000, 20) << 1 << "8192 2048" << 1
            << smallPictureLimitMB;
        QTest::newRow("10000 texts") << "texts10000" << texts(10000) << 10000 << "100 20" << 0
                                    << projectLimitMB;
        QByteArray bare;
        for (int i = 0; i < 100000; ++i)
            bare += "<text><html-text>" + QByteArray::number(i) + "</html-text></text>";
        QTest::newRow("100000 texts") << "texts100000" << bare << 100000 << "" << 0 << projectLimitMB;
        QByteArray twelve;
        for (int i = 0; i < 12; ++i)
            twelve += pictureElement(large, 300, 200, 0);
        QTest::newRow("twelve pictures naming one file") << "twelve" << twelve << 12 << "300 200" << 1
                                                    << projectLimitMB;
    }

    void withinBounds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(int, contentCount);
        QFETCH(QString, rect);
        QFETCH(int, decodes);
        QFETCH(int, memoryMB);

        const QString project = writeProject(name, contents);
        QVERIFY(!project.isEmpty());
        const QString savedTo = m_dir.filePath(name + QStringLiteral("-saved.pmp2"));
        QElapsedTimer clock;
        clock.start();
        const MemoryProbe::Report child
            = MemoryProbe::run(QStringLiteral("project"), {project, savedTo}, int(wallLimitMs));
        const qint64 wall = clock.elapsed();
        QVERIFY2(child.ran, qPrintable(child.problem));
        const qint64 peak = child.value(QStringLiteral("peakKiB")).toLongLong();
        const qint64 cpu = child.value(QStringLiteral("cpuMs")).toLongLong();
        qInfo("%s: %lld ms wall, %lld ms in the child, %lld ms of processor, peak %lld MB", qPrintable(name), wall,
            child.value(QStringLiteral("ms")).toLongLong(), cpu, peak / 1024);
        QVERIFY2(peak > 0 && peak <= qint64(memoryMB) * 1024 * sanitizerFactor,
            qPrintable(QStringLiteral("%1 KiB").arg(peak)));

        if (child.value(QStringLiteral("loaded")) != QLatin1String("1")) {
            // A refusal must say why.
            QVERIFY2(!child.value(QStringLiteral("message")).isEmpty(), "refused without a message");
            return;
        }
        QCOMPARE(child.value(QStringLiteral("contents")).toInt(), contentCount);
        QCOMPARE(child.value(QStringLiteral("placeholders")), QStringLiteral("0"));
        if (!rect.isEmpty())
            QCOMPARE(child.value(QStringLiteral("rect")), rect);
        QVERIFY(!child.value(QStringLiteral("shown")).isEmpty());
        QVERIFY(!child.value(QStringLiteral("close")).isEmpty());
        QCOMPARE(child.value(QStringLiteral("saved")), QStringLiteral("1"));
        QCOMPARE(child.value(QStringLiteral("decodes")).toInt(), decodes);
        QVERIFY(QFileInfo(savedTo).size() > 0);
    }

    // Two pictures share one decoded file; mirroring one leaves the other
    // as the file shows it.
    void sharedPictureEditedAlone()
    {
        const QString large = m_dir.filePath(QStringLiteral("large.png"));
        const QString project
            = writeProject(QStringLiteral("pair"), pictureElement(large, 300, 200, 0) + pictureElement(large, 300, 200, 0));
        Canvas canvas(96, 96, nullptr);
        const int before = PictureContent::fileDecodes();
        QCOMPARE(CollageProjectFile::load(project, &canvas).status, CollageProjectFile::LoadStatus::Loaded);
        QCOMPARE(PictureContent::fileDecodes() - before, 1);
        QCOMPARE(canvas.contents().size(), 2);
        auto* first = qobject_cast<PictureContent*>(canvas.contents().at(0));
        auto* second = qobject_cast<PictureContent*>(canvas.contents().at(1));
        QVERIFY(first && first->photo() && second && second->photo());

        first->addEffect(PictureEffect(PictureEffect::FlipHorizontally, 0.0, true));
        first->waitForRender();
        second->waitForRender();
        const QImage mirrored = first->photo()->toImage();
        const QImage kept = second->photo()->toImage();
        // Red on the left in the file; the mirrored copy has it on the right.
        QCOMPARE(QColor(kept.pixel(10, 10)), QColor(220, 30, 10));
        QCOMPARE(QColor(kept.pixel(2990, 10)), QColor(20, 40, 200));
        QCOMPARE(QColor(mirrored.pixel(10, 10)), QColor(20, 40, 200));
        QCOMPARE(QColor(mirrored.pixel(2990, 10)), QColor(220, 30, 10));
    }

    // A shadowed item far larger than the output is drawn only where the
    // output shows it: around its corner, the picture inside, the shadow
    // along its edges just outside (offset 1, blur 20: darker than the
    // white around), and nothing further out.
    void shadowOfHugeItemWhereShown()
    {
        Canvas canvas(96, 96, nullptr);
        canvas.resize(QSize(1000, 1000));
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        canvas.addPictureContent(QString(), red, QPoint(500, 500));
        QCOMPARE(canvas.contents().size(), 1);
        AbstractContent* picture = canvas.contents().first();
        picture->resizeContents(QRect(-10000, -10000, 20000, 20000), false);
        picture->setShadowRadius(20);

        QImage out(200, 200, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::white);
        QPainter painter(&out);
        // The item's bottom-right corner is at (10500, 10500) in the scene,
        // (100, 100) here.
        canvas.renderVisible(&painter, QRectF(0, 0, 200, 200), QRectF(10400, 10400, 200, 200), Qt::IgnoreAspectRatio,
            true);
        painter.end();
        QCOMPARE(QColor(out.pixel(50, 50)), QColor(Qt::red));
        QVERIFY2(qGray(out.pixel(102, 50)) < 220, qPrintable(QString::number(qGray(out.pixel(102, 50)))));
        QVERIFY2(qGray(out.pixel(50, 102)) < 220, qPrintable(QString::number(qGray(out.pixel(50, 102)))));
        QCOMPARE(QColor(out.pixel(190, 190)), QColor(Qt::white));
        QCOMPARE(QColor(out.pixel(190, 50)), QColor(Qt::white));
    }

    // Past the budget, pictures stay grey placeholders that say why, and
    // their files are not decoded. Three distinct 100 x 100 pictures take
    // 40000 bytes each decoded; a budget of 100000 bytes holds two.
    void budgetLeavesPlaceholders()
    {
        QByteArray contents;
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            const QString file = m_dir.filePath(QStringLiteral("budget%1.png").arg(i));
            QVERIFY(halves(100, 100).save(file));
            files << file;
            contents += pictureElement(file, 100, 100, 0);
        }
        const QString project = writeProject(QStringLiteral("budget"), contents);
        PictureContent::setDecodeBudget(100000);
        Canvas canvas(96, 96, nullptr);
        const int before = PictureContent::fileDecodes();
        const CollageProjectFile::LoadResult result = CollageProjectFile::load(project, &canvas);
        QCOMPARE(result.status, CollageProjectFile::LoadStatus::Loaded);
        QCOMPARE(PictureContent::fileDecodes() - before, 2);
        QCOMPARE(canvas.contents().size(), 3);
        const auto* third = qobject_cast<PictureContent*>(canvas.contents().at(2));
        QVERIFY(third && third->isPlaceholder());
        QVERIFY(!qobject_cast<PictureContent*>(canvas.contents().at(1))->isPlaceholder());
        QCOMPARE(result.unloadedPictures.size(), 1);
        QCOMPARE(result.unloadedPictures.first().path, files.at(2));
        QCOMPARE(result.unloadedPictures.first().reason, PictureContent::overBudgetMessage());
        QVERIFY(result.unloadedPictures.first().reason.contains(QLatin1String("memory")));
    }
};

} // namespace

int main(int argc, char** argv)
{
    return MemoryProbe::testMain<QApplication, TestHostileProjectSizes>(argc, argv, {{"project", projectChild}});
}

#include "tst_hostileprojectsizes.moc"
