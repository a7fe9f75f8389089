/*
 * Tests RawIOHandler on generated DNG files, mostly through QImageReader as a program would use it
 * and in places directly. A read can take two roads, scaling the embedded preview or decoding the
 * sensor data, and the tests tell them apart by the quadrant colours and the debug message. Sizes
 * and pixels are expected upright for every stored orientation. Further tests cover damaged input,
 * the allocation limit and decodes in several threads. Files go into one temporary folder shared
 * by the whole run.
 */
#include "rawplugin/RawIOHandler.h"
#include "rawplugin/RawPluginImport.h"

#include "DngFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

// Lets the enum be a test data column; it has to stand before the first addColumn or QFETCH that
// uses the type.
Q_DECLARE_METATYPE(DngFixture::Preview)

namespace {

// The colour nearest to `pixel` among fully saturated ones, as a name, so
// that a failure message says what was seen.
QString colourName(QRgb pixel)
{
    // Each channel is cut at half, so the small shifts from interpolation, scaling or JPEG do not
    // change the name. The bits form the index: cyan has r = 0, g = 1, b = 1, which gives 0 + 2 +
    // 1 = 3.
    const int r = qRed(pixel) > 127, g = qGreen(pixel) > 127, b = qBlue(pixel) > 127;
    static const char* names[8] = {"black", "blue", "green", "cyan", "red", "magenta", "yellow", "white"};
    return QString::fromLatin1(names[r * 4 + g * 2 + b]);
}

// Expected colours pass through the same naming as the pixels read, so both sides of a comparison
// use one set of names.
QStringList quadrantNames(const QList<QColor>& colors)
{
    QStringList names;
    for (const QColor& c : colors)
        names << colourName(c.rgb());
    return names;
}

// The colours at the centres of the quadrants of an upright image.
QStringList quadrantsOf(const QImage& image)
{
    // Sampling at the centres stays clear of the blurred borders between quadrants. For 160 x 120
    // the points are (40, 30), (120, 30), (40, 90) and (120, 90).
    const int w = image.width();
    const int h = image.height();
    return {colourName(image.pixel(w / 4, h / 4)), colourName(image.pixel(3 * w / 4, h / 4)),
            colourName(image.pixel(w / 4, 3 * h / 4)), colourName(image.pixel(3 * w / 4, 3 * h / 4))};
}

// Swallows every message until the guard goes: debug output from worker
// threads is not the business of the tests that start them.
auto silenceMessages()
{
    // The handler is global to the process, and the returned guard restores the old one when it is
    // destroyed, so callers must keep it in a named variable. While it is in place QtTest sees no
    // messages either, so ignoreMessage() cannot be used in the same scope.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return qScopeGuard([previous] { qInstallMessageHandler(previous); });
}

// The two lists have no colour in common, so taking the wrong road fails in all four quadrants.
const QStringList sensor = quadrantNames(DngFixture::sensorColors());
const QStringList preview = quadrantNames(DngFixture::previewColors());

} // namespace

class TestRawIOHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roads_data();
    void roads();
    void orientation_data();
    void orientation();
    void brokenPreviewFallsBackToSensorData();
    void handlerReadsRepeatedly();
    void options();
    void badInput_data();
    void badInput();
    void emptyScaledSizeFails();
    void allocationLimitIsKept();
    void twoWorkersDecodeAtOnce();
    void parallelSensorDecodesMatchALoneOne();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Removed with its files when the test object goes. Tests that write the same name overwrite
    // each other's file, which is harmless while they run one after another.
    QTemporaryDir m_dir;
};

void TestRawIOHandler::initTestCase()
{
    // When this first step fails, QtTest runs none of the other tests.
    QVERIFY(m_dir.isValid());
}

QString TestRawIOHandler::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    // QVERIFY returns without a value and so cannot be used in a function that returns a string; a
    // failed write aborts the run instead.
    if (!TestSupport::writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestRawIOHandler::roads_data()
{
    QTest::addColumn<DngFixture::Preview>("kind");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QSize>("previewSize");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("scaledSize");
    QTest::addColumn<bool>("usesPreview");

    using P = DngFixture::Preview;
    const QSize full(160, 120);
    const QSize small(40, 30);
    // An invalid scaled size stands for a plain read, which must give the sensor data whatever
    // preview there is.
    QTest::newRow("plain read, JPEG preview") << P::Jpeg << full << small << 1 << QSize() << false;
    QTest::newRow("plain read, RGB preview") << P::Rgb << full << small << 1 << QSize() << false;
    QTest::newRow("plain read, no preview") << P::None << full << small << 1 << QSize() << false;
    QTest::newRow("below JPEG preview") << P::Jpeg << full << small << 1 << QSize(20, 15) << true;
    QTest::newRow("below RGB preview") << P::Rgb << full << small << 1 << QSize(20, 15) << true;
    // One side below the preview is enough: 39 is less than 40 although 60 is well above 30. The
    // preview is then stretched in height.
    QTest::newRow("below in width only") << P::Jpeg << full << small << 1 << QSize(39, 60) << true;
    QTest::newRow("below in height only") << P::Rgb << full << small << 1 << QSize(80, 29) << true;
    QTest::newRow("no preview, small size") << P::None << full << small << 1 << QSize(20, 15) << false;
    // The comparison is strict, so a request of exactly the preview's size decodes the sensor
    // data.
    QTest::newRow("equal to preview") << P::Jpeg << full << small << 1 << QSize(40, 30) << false;
    QTest::newRow("above preview, below full") << P::Rgb << full << small << 1 << QSize(100, 75) << false;
    QTest::newRow("above full size") << P::Jpeg << full << small << 1 << QSize(320, 240) << false;
    // A full-size preview of a portrait photograph: compared upright, it is
    // not larger than the wanted size, so a plain read takes the sensor data.
    QTest::newRow("portrait, full-size JPEG preview, orientation 6")
        << P::Jpeg << QSize(120, 160) << QSize(120, 160) << 6 << QSize() << false;
    // Both pictures are stored as 160 x 120. Compared in that layout, the wanted width of 120
    // would be below 160 and the preview would wrongly be chosen.
    QTest::newRow("portrait, full-size RGB preview, orientation 8")
        << P::Rgb << QSize(120, 160) << QSize(120, 160) << 8 << QSize() << false;
    // Here 60 x 80 is below 120 x 160 on both sides, so the preview is used and has to be turned
    // as well.
    QTest::newRow("portrait, full-size preview, scaled below")
        << P::Jpeg << QSize(120, 160) << QSize(120, 160) << 6 << QSize(60, 80) << true;
}

void TestRawIOHandler::roads()
{
    QFETCH(DngFixture::Preview, kind);
    QFETCH(QSize, upright);
    QFETCH(QSize, previewSize);
    QFETCH(int, orientation);
    QFETCH(QSize, scaledSize);
    QFETCH(bool, usesPreview);

    DngFixture::Options options;
    options.preview = kind;
    options.size = upright;
    options.previewSize = previewSize;
    options.orientation = orientation;
    QImageReader reader(write(QStringLiteral("road.dng"), DngFixture::make(options)));
    // Asked before any scaled size is set and before any read, so it has to come from the file's
    // header alone.
    QCOMPARE(reader.size(), upright);
    QCOMPARE(reader.imageFormat(), QImage::Format_RGB32);
    if (scaledSize.isValid())
        reader.setScaledSize(scaledSize);

    QTest::ignoreMessage(QtDebugMsg, usesPreview ? "Using thumbnail" : "Decoding raw data");
    // Any warning with text in it fails the row. This catches a preview that could not be used and
    // was quietly replaced by the sensor data.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // The result has exactly the requested size, even where the proportions differ from the
    // picture's, as with 39 x 60.
    QCOMPARE(image.size(), scaledSize.isValid() ? scaledSize : upright);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(quadrantsOf(image), usesPreview ? preview : sensor);
}

void TestRawIOHandler::orientation_data()
{
    QTest::addColumn<DngFixture::Preview>("kind");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("usePreview");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // JPEG and uncompressed previews are both tried, since each kind has to come out turned.
        // With both roads this gives 8 x 2 x 2 = 32 rows.
        for (auto kind : {DngFixture::Preview::Jpeg, DngFixture::Preview::Rgb}) {
            const char* kindName = kind == DngFixture::Preview::Jpeg ? "JPEG" : "RGB";
            QTest::addRow("orientation %d, sensor, %s preview", orientation, kindName) << kind << orientation << false;
            QTest::addRow("orientation %d, %s preview", orientation, kindName) << kind << orientation << true;
        }
    }
}

void TestRawIOHandler::orientation()
{
    QFETCH(DngFixture::Preview, kind);
    QFETCH(int, orientation);
    QFETCH(bool, usePreview);

    DngFixture::Options options;
    options.preview = kind;
    options.orientation = orientation;
    QImageReader reader(write(QStringLiteral("oriented.dng"), DngFixture::make(options)));
    // As the load worker reads: the handler turns the image itself, so the
    // reader must not turn it a second time.
    reader.setAutoTransform(true);
    // Reported and delivered sizes are upright, whatever the stored layout.
    QCOMPARE(reader.size(), QSize(160, 120));
    // 32 x 24 is below the 40 x 30 preview and asks for it; 160 x 120 equals the full size and
    // leads to the sensor data. In orientations 5 to 8 the stored picture is 120 x 160, so a size
    // taken without turning would show.
    const QSize wanted = usePreview ? QSize(32, 24) : QSize(160, 120);
    if (usePreview)
        reader.setScaledSize(wanted);
    QTest::ignoreMessage(QtDebugMsg, usePreview ? "Using thumbnail" : "Decoding raw data");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), wanted);
    QCOMPARE(quadrantsOf(image), usePreview ? preview : sensor);
}

void TestRawIOHandler::brokenPreviewFallsBackToSensorData()
{
    DngFixture::Options options;
    options.preview = DngFixture::Preview::BrokenJpeg;
    QImageReader reader(write(QStringLiteral("broken-preview.dng"), DngFixture::make(options)));
    reader.setScaledSize(QSize(20, 15));
    // All three messages must arrive: the preview is tried, its failure is reported, and the
    // sensor data are decoded in the same read.
    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RawIOHandler::read: .*preview.*; decoding the sensor data instead$")));
    QTest::ignoreMessage(QtDebugMsg, "Decoding raw data");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // The requested size still holds after the fall-back, so the full sensor picture has to be
    // scaled down.
    QCOMPARE(image.size(), QSize(20, 15));
    QCOMPARE(quadrantsOf(image), sensor);
}

void TestRawIOHandler::handlerReadsRepeatedly()
{
    // One handler, reads along both roads in turn, as a viewer showing a
    // thumbnail and then the photograph would.
    QByteArray bytes = DngFixture::make();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    RawIOHandler handler;
    handler.setDevice(&buffer);
    QVERIFY(handler.canRead());
    // The handler names the general format, not the DNG it was given.
    QCOMPARE(handler.format(), QByteArray("raw"));

    // The order covers the change from each road to the other, so anything an earlier read left in
    // the handler would show in the next step. Nothing here rewinds the device between the reads.
    const struct
    {
        QSize scaled;
        QStringList colours;
    } steps[] = {{QSize(), sensor}, {QSize(20, 15), preview}, {QSize(), sensor}, {QSize(10, 8), preview}};
    for (const auto& step : steps) {
        // The invalid size cancels the scaled size that the step before set; without this the
        // third read would take the preview again.
        handler.setOption(QImageIOHandler::ScaledSize, step.scaled.isValid() ? step.scaled : QSize(-1, -1));
        QTest::ignoreMessage(QtDebugMsg, step.scaled.isValid() ? "Using thumbnail" : "Decoding raw data");
        QImage image;
        QVERIFY2(handler.read(&image), qPrintable(handler.errorString()));
        QCOMPARE(image.size(), step.scaled.isValid() ? step.scaled : QSize(160, 120));
        QCOMPARE(quadrantsOf(image), step.colours);
    }
}

void TestRawIOHandler::options()
{
    RawIOHandler handler;
    QCOMPARE(handler.option(QImageIOHandler::ImageFormat).toInt(), int(QImage::Format_RGB32));
    // Without a device the sizes are invalid rather than 0 x 0, which would be a real, empty
    // request.
    QCOMPARE(handler.option(QImageIOHandler::ScaledSize).toSize(), QSize(-1, -1));
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(-1, -1));
    QVERIFY(handler.option(QImageIOHandler::Quality).isNull());
    QVERIFY(handler.supportsOption(QImageIOHandler::Size));
    QVERIFY(handler.supportsOption(QImageIOHandler::ScaledSize));
    QVERIFY(handler.supportsOption(QImageIOHandler::ImageFormat));
    // The handler delivers upright images, so it must not announce a transformation; QImageReader
    // with automatic transformation would otherwise turn them a second time.
    QVERIFY(!handler.supportsOption(QImageIOHandler::ImageTransformation));
    QVERIFY(!handler.supportsOption(QImageIOHandler::ClipRect));
    QVERIFY(!handler.supportsOption(QImageIOHandler::Quality));

    handler.setOption(QImageIOHandler::ScaledSize, QSize(64, 48));
    QCOMPARE(handler.option(QImageIOHandler::ScaledSize).toSize(), QSize(64, 48));
    // Setting Size must have no effect; the last check expects the picture's own size and not 1 x
    // 1.
    handler.setOption(QImageIOHandler::Size, QSize(1, 1));

    DngFixture::Options portrait;
    portrait.orientation = 6;
    QByteArray bytes = DngFixture::make(portrait);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    handler.setDevice(&buffer);
    // Orientation 6 stores this picture as 120 x 160, but Size is upright. It is also the full
    // size, although a scaled size of 64 x 48 is still set.
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(160, 120));
}

void TestRawIOHandler::badInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // The reason column separates files refused as not RAW at all from files that are accepted and
    // fail later, while their samples are read.
    const QByteArray dng = DngFixture::make();
    DngFixture::Options noPreview;
    noPreview.preview = DngFixture::Preview::None;
    QTest::newRow("text named .nef") << "x.nef" << QByteArray("Just some notes, not a photograph.\n") << "not a RAW file";
    QTest::newRow("zero bytes") << "empty.cr2" << QByteArray() << "the file is empty";
    QTest::newRow("truncated in the header") << "header.dng" << dng.left(60) << "not a RAW file";
    // The samples take 160 x 120 x 2 = 38400 bytes, so a cut of 9000 still leaves most of them in
    // place. A partly filled picture must not be passed off as a success.
    QTest::newRow("truncated in the sensor data") << "truncated.dng" << dng.left(dng.size() - 9000)
                                                  << "sensor data: the file ends early";
    QTest::newRow("truncated, no preview") << "truncated-no-preview.dng"
                                           << DngFixture::make(noPreview).left(dng.size() / 2) << "sensor data";
}

void TestRawIOHandler::badInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    // The reader turns down what the handler's probe rejects, and reports a
    // failed read of what it accepted.
    const QString path = write(name, bytes);
    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY(image.isNull());
    QVERIFY(!reader.errorString().isEmpty());

    // The handler itself says why, and nothing was written over the file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RawIOHandler handler;
    handler.setDevice(&file);
    // The image starts with known content so that a failed read which touched it can be noticed.
    // The copy shares its pixels until one of the two is written to, so it keeps the old state.
    QImage untouched(2, 2, QImage::Format_RGB32);
    untouched.fill(Qt::gray);
    const QImage before = untouched;
    // The handler is read without asking canRead() first, so read() itself has to refuse even data
    // that are not RAW.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RawIOHandler::read: ")));
    QVERIFY(!handler.read(&untouched));
    QVERIFY2(handler.errorString().contains(reason), qPrintable(handler.errorString()));
    QCOMPARE(untouched, before);
    // The handler may have left the position anywhere, so the file is read again from its start
    // for the comparison.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), bytes);
}

void TestRawIOHandler::emptyScaledSizeFails()
{
    // A 0 x 0 request cannot be met: it fails, rather than "succeeding"
    // with a null image.
    QImageReader reader(write(QStringLiteral("empty-request.dng"), DngFixture::make()));
    // QSize(0, 0) counts as valid in Qt, unlike the -1 x -1 that means no scaling, so it reaches
    // the handler as a real request.
    reader.setScaledSize(QSize(0, 0));
    QTest::ignoreMessage(QtWarningMsg, "RawIOHandler::read: the requested size 0 x 0 is empty");
    QImage image;
    QVERIFY(!reader.read(&image));
    QVERIFY(image.isNull());
}

void TestRawIOHandler::allocationLimitIsKept()
{
    // The limit is global to all readers. The guard puts it back even when a failed check leaves
    // the function early, so later tests keep the usual limit.
    const int old = QImageReader::allocationLimit();
    auto restore = qScopeGuard([old] { QImageReader::setAllocationLimit(old); });
    DngFixture::Options options;
    options.size = QSize(1200, 900); // 4.1 MB as RGB32
    // The limit is in megabytes of 1024 x 1024 bytes: 1200 x 900 x 4 = 4320000 bytes is just above
    // the 4194304 allowed.
    QImageReader::setAllocationLimit(4);
    QImageReader reader(write(QStringLiteral("large.dng"), DngFixture::make(options)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^RawIOHandler::read: .*allocation limit of 4 MB")));
    QVERIFY(reader.read().isNull());
    // The reason reaches the reader's owner once.
    QVERIFY(RawIOHandler::takeLastReadError().contains(QLatin1String("allocation limit of 4 MB")));
    // Taking the text clears it, so an old reason cannot be mistaken for that of a later read.
    QVERIFY(RawIOHandler::takeLastReadError().isEmpty());

    // The preview road stays within the limit.
    QImageReader small(m_dir.filePath(QStringLiteral("large.dng")));
    // The same file is readable this way because the preview, 40 x 30 x 4 = 4800 bytes, is all
    // that has to be held; the limit must not be applied to the sensor size on this road.
    small.setScaledSize(QSize(20, 15));
    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    QCOMPARE(quadrantsOf(small.read()), preview);
}

void TestRawIOHandler::twoWorkersDecodeAtOnce()
{
    // The two files differ in size, orientation and preview kind, so a picture or setting that
    // leaked from one thread into the other would show in the size or the colours.
    DngFixture::Options landscape;
    DngFixture::Options portrait;
    portrait.size = QSize(96, 128);
    portrait.orientation = 8;
    portrait.preview = DngFixture::Preview::Rgb;
    const QString first = write(QStringLiteral("worker-1.dng"), DngFixture::make(landscape));
    const QString second = write(QStringLiteral("worker-2.dng"), DngFixture::make(portrait));

    const auto quiet = silenceMessages();

    // Workers only count and the main thread does the checks, because a failed QVERIFY merely
    // returns from the function it stands in. The counter is declared before the threads since
    // they hold a reference to it.
    std::atomic<int> failures{0};
    auto worker = [&failures](const QString& path, QSize size) {
        // Path and size are captured by value: the thread runs after worker() has returned and its
        // parameters are gone.
        return QThread::create([&failures, path, size] {
            for (int i = 0; i < 4; ++i) {
                QImageReader reader(path);
                // Odd rounds take the preview and even ones the sensor data. An eighth is 20 x 15
                // or 12 x 16, both narrower than the 40-pixel preview.
                if (i % 2)
                    reader.setScaledSize(size / 8);
                const QImage image = reader.read();
                // The size is compared first, so the pixels of a null image from a failed read are
                // never looked at.
                if (image.size() != (i % 2 ? size / 8 : size) || quadrantsOf(image) != (i % 2 ? preview : sensor))
                    ++failures;
            }
        });
    };
    std::unique_ptr<QThread> a(worker(first, QSize(160, 120)));
    std::unique_ptr<QThread> b(worker(second, QSize(96, 128)));
    a->start();
    b->start();
    // The time limit keeps a deadlock between the workers from hanging the test run. The counter
    // is read only after both have ended.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    QCOMPARE(failures.load(), 0);
}

void TestRawIOHandler::parallelSensorDecodesMatchALoneOne()
{
    // LibRaw's four-colour interpolation walks its table of terms through
    // a pointer that all its instances share: two decodes at once read
    // each other's place in it and build wrong neighbour offsets, which
    // gave wrong pixels or a crash. A decode must not depend on what
    // another thread decodes meanwhile. Small pictures read straight from
    // memory keep each decode mostly in that step, so that decodes meet
    // there often.
    DngFixture::Options options;
    options.size = QSize(32, 24);
    options.preview = DngFixture::Preview::None;
    const QByteArray bytes = DngFixture::make(options);
    // Each call has its own array, buffer and handler, so the test itself adds nothing that the
    // threads could share except the constant source bytes. A failed read gives a null image,
    // which later counts as differing.
    auto decode = [&bytes] {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        RawIOHandler handler;
        handler.setDevice(&buffer);
        QImage image;
        return handler.read(&image) ? image : QImage();
    };
    const auto quiet = silenceMessages();
    // Decoded before any thread starts, so nothing can disturb it. Its size and colours are
    // checked first; otherwise a picture that was wrong in every decode would still compare as
    // equal.
    const QImage alone = decode();
    QCOMPARE(alone.size(), options.size);
    QCOMPARE(quadrantsOf(alone), sensor);

    std::atomic<int> differing{0};
    std::atomic<int> done{0};
    // Declared after the reference image, the counters and the lambda, which the threads use by
    // reference, so the threads are destroyed before them.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < 250; ++i) {
                // Compares every pixel with the reference, since a wrong neighbour offset may
                // spoil only a few of them and leave the quadrant centres intact.
                if (decode() != alone)
                    ++differing;
                ++done;
            }
        }));
    // The threads are all created first and then started together, which lets their decodes
    // overlap from the beginning.
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        QVERIFY(thread->wait(300000));
    // 4 threads of 250 rounds make 1000. Without this count, threads that did no work would also
    // give zero differences.
    QCOMPARE(done.load(), 1000);
    QCOMPARE(differing.load(), 0);
}

QTEST_GUILESS_MAIN(TestRawIOHandler)
#include "tst_rawiohandler.moc"
