/*
 * Saves pictures through SaveImageThread and checks what lands on disk. Most tests hand a picture
 * and a target path to save(), which runs the worker to its end and returns what its saved signal
 * reported; the tests then read the file back and compare pixels or bytes. Two tests build the
 * worker themselves, because one needs its error text and the other changes the picture before the
 * worker is run to its end. init() gives each run a directory of its own, so the failure tests can
 * compare the complete listing.
 */
#include "files/SaveImageThread.h"

#include "ImageFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

// The values of a picture read back, without the sRGB tag the writer gives
// every file.
QImage pixelsOf(const QImage& image)
{
    // QImage's comparison looks at the format as well as the pixels, so a picture read back is
    // brought to RGB32, the format testImage() makes. Alpha is dropped on the way.
    QImage values = image.convertToFormat(QImage::Format_RGB32);
    values.setColorSpace(QColorSpace());
    return values;
}

// One emission of the worker's saved signal, with the thread on which it was received.
struct Saved
{
    QString file;
    bool succeed;
    bool onGuiThread;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so compare the
    // result only with content known not to be empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSaveImageThread : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesFormatOfSuffix_data();
    void writesFormatOfSuffix();
    void failuresAreReported_data();
    void failuresAreReported();
    void failedWriteLeavesExistingFileIntact_data();
    void failedWriteLeavesExistingFileIntact();
    void replacesExistingFile();
    void refusedWriteIsToldAsSuch_data();
    void refusedWriteIsToldAsSuch();
    void callerMayChangeImageAfterWorkerIsMade();
    void transparencyWhereTheFormatHasNone_data();
    void transparencyWhereTheFormatHasNone();
    void opaquePicturesAreWrittenWithoutAlpha_data();
    void opaquePicturesAreWrittenWithoutAlpha();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QList<Saved> save(const QImage& image, const QString& path);
    static QImage testImage();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSaveImageThread::init()
{
    // Runs before each test function and each data row. Replacing the pointer deletes the former
    // directory with its files, so no row sees what another one wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QImage TestSaveImageThread::testImage()
{
    QImage image(24, 16, QImage::Format_RGB32);
    // A gradient in which each pixel differs from its neighbours, so shifted or swapped pixels
    // show up. The last pixel, (23, 15), is (230, 225, 128), so no channel exceeds 255.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    return image;
}

QList<Saved> TestSaveImageThread::save(const QImage& image, const QString& target)
{
    QList<Saved> received;
    auto* worker = new SaveImageThread(image, target, true);
    // With this as the context object the lambda runs on the test object's thread. An emission
    // from another thread is therefore queued, and arrives only while events are processed.
    connect(worker, &SaveImageThread::saved, this, [&received](const QString& file, bool succeed) {
        received.append({file, succeed, QThread::currentThread() == qApp->thread()});
    });
    // A worker that does not finish only causes a warning here; the callers check that exactly one
    // result came in.
    if (!ImageFixtures::runToEnd(worker))
        qWarning("the save worker did not finish");
    delete worker;
    return received;
}

void TestSaveImageThread::writesFormatOfSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format"); // as the reader finds it by content
    // Tells whether the pixels must come back unchanged. For JPEG rows only the format and the
    // size are compared.
    QTest::addColumn<bool>("lossless");

    QTest::newRow("png") << "out.png" << QByteArray("png") << true;
    QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg") << false;
    QTest::newRow("jpeg") << "out.jpeg" << QByteArray("jpeg") << false;
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp") << true;
    // The suffix has to be understood whatever its case.
    QTest::newRow("upper-case PNG") << "OUT.PNG" << QByteArray("png") << true;
}

void TestSaveImageThread::writesFormatOfSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, lossless);

    const QImage image = testImage();
    const QList<Saved> received = save(image, path(name));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].file, path(name));
    QVERIFY(received[0].succeed);
    QVERIFY(received[0].onGuiThread);

    // The content, not the name, tells the format.
    QImageReader reader(path(name));
    // Otherwise the reader may go by the suffix, and a file with the wrong encoding behind the
    // right name could pass.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage back = pixelsOf(reader.read());
    QCOMPARE(back.size(), image.size());
    if (lossless)
        QCOMPARE(back, image);
}

void TestSaveImageThread::failuresAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("image");

    QTest::newRow("unsupported suffix") << "out.xyz" << testImage();
    QTest::newRow("no suffix") << "out" << testImage();
    // file.txt is written by the test itself, so here a regular file stands where the path needs a
    // folder.
    QTest::newRow("folder is a file") << "file.txt/out.png" << testImage();
    QTest::newRow("folder missing") << "missing/out.png" << testImage();
    // The target is a good one, so the picture alone must cause the failure.
    QTest::newRow("null image") << "out.png" << QImage();
    // Baseline JPEG stops at 65500 pixels a side: the encoder fails mid-way.
    QTest::newRow("encoder refuses") << "wide.jpg" << QImage(65501, 1, QImage::Format_RGB32);
}

void TestSaveImageThread::failuresAreReported()
{
    QFETCH(QString, name);
    QFETCH(QImage, image);

    // Written for each row, though only one uses it as a folder. It is also the single file the
    // listing at the end may contain.
    QVERIFY(TestSupport::writeFile(path("file.txt"), "a file, not a folder"));
    const QList<Saved> received = save(image, path(name));
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].file, path(name));
    QVERIFY(!received[0].succeed);
    QVERIFY(!QFile::exists(path(name)));
    // No temporary file is left behind either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"file.txt"});
}

void TestSaveImageThread::failedWriteLeavesExistingFileIntact_data()
{
    QTest::addColumn<QImage>("image");

    QTest::newRow("encoder fails") << QImage(65501, 1, QImage::Format_RGB32);
    QTest::newRow("null image") << QImage();
}

void TestSaveImageThread::failedWriteLeavesExistingFileIntact()
{
    QFETCH(QImage, image);

    const QString target = path("keep.jpg");
    // Saved by QImage directly, without the worker, so that a valid JPEG is in place before the
    // failing write.
    QVERIFY(testImage().save(target));
    const QByteArray before = readAll(target);

    const QList<Saved> received = save(image, target);
    QCOMPARE(received.size(), 1);
    QVERIFY(!received[0].succeed);
    // Bytes are compared, not pixels: a file that was encoded again would differ even if it looked
    // the same.
    QCOMPARE(readAll(target), before);
    // Hidden files are listed too, so a temporary file left under a dotted name would appear as a
    // second entry.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"keep.jpg"});
}

void TestSaveImageThread::refusedWriteIsToldAsSuch_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "keep.jpg";
    QTest::newRow("png") << "keep.png";
}

// A disk that fills up during the write (here a file-size limit, which the
// system refuses the same way) is told in the system's words, not as a
// picture the encoder could not take; the old file stays.
void TestSaveImageThread::refusedWriteIsToldAsSuch()
{
    QFETCH(QString, name);
    const QString target = path(name);
    QVERIFY(TestSupport::writeFile(target, "the older file"));
    // Noise: no encoder packs it below the limit.
    QImage noise(256, 256, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // A linear congruential generator that wraps at 32 bits. The fixed start value gives
            // the same noise in each run, and the shift drops the low bits, which repeat soonest.
            // The first state is 1015568748, which gives the pixel 0x3c8859.
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8);
        }

    QString reason;
    // Starts as true, so a signal that does not arrive fails the check below instead of passing
    // for a reported failure.
    bool succeed = true;
    {
        // The limit object lives only in this block, so the comparisons and file reads below come
        // after its destruction.
        const FileSizeLimit limit(4096);
        auto* worker = new SaveImageThread(noise, target, true);
        connect(worker, &SaveImageThread::saved, this, [&succeed](const QString&, bool ok) { succeed = ok; });
        const bool ended = ImageFixtures::runToEnd(worker);
        // The text has to be fetched before the worker is deleted. This is why save() is not used
        // here: it deletes the worker and returns only what the signal carried.
        reason = worker->errorString();
        delete worker;
        // QVERIFY leaves the function when it fails, so it comes after the delete; otherwise the
        // worker would leak.
        QVERIFY(ended);
    }
    QVERIFY(!succeed);
    // EFBIG is the system's error for a write past the file-size limit. Its text must come through
    // unchanged.
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(readAll(target), QByteArray("the older file"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

void TestSaveImageThread::replacesExistingFile()
{
    const QString target = path("picture.png");
    QVERIFY(TestSupport::writeFile(target, "an older, longer file that is not a picture at all"));

    const QList<Saved> received = save(testImage(), target);
    QCOMPARE(received.size(), 1);
    QVERIFY(received[0].succeed);
    // The old content was no picture, so equal pixels can only come from the new file.
    QCOMPARE(pixelsOf(QImage(target)), testImage());
}

void TestSaveImageThread::callerMayChangeImageAfterWorkerIsMade()
{
    QImage image = testImage();
    QList<bool> results;
    auto* worker = new SaveImageThread(image, path("snapshot.png"), false);
    connect(worker, &SaveImageThread::saved, this, [&results](const QString&, bool succeed) { results << succeed; });
    // QImage shares its pixels until one side writes. These changes come after the worker was made
    // but before it is run to its end, so the file must still hold the gradient, with (0, 0, 128)
    // in the first pixel and not (1, 2, 3).
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    QVERIFY(ImageFixtures::runToEnd(worker));
    delete worker;

    QCOMPARE(results, QList<bool>{true});
    QCOMPARE(pixelsOf(QImage(path("snapshot.png"))), testImage());
}

// Four 32 x 32 quarters: a faint glow (alpha 29), a frame at opacity 200,
// colour hidden under full transparency, and an opaque one.
static QImage softAlphaImage(QImage::Format format)
{
    // Filled as ARGB32, where setPixel() takes colours that are not premultiplied; the wanted
    // format is made only at the end.
    QImage image(64, 64, QImage::Format_ARGB32);
    const QRgb quarters[4] = {qRgba(255, 141, 117, 29), qRgba(10, 20, 30, 200), qRgba(0, 255, 0, 0),
                              qRgba(50, 100, 150, 255)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, quarters[(y / 32) * 2 + x / 32]);
    return image.convertToFormat(format);
}

void TestSaveImageThread::transparencyWhereTheFormatHasNone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("tolerance"); // JPEG's own rounding of flat blocks
    QTest::newRow("JPEG") << "soft.jpg" << int(QImage::Format_ARGB32) << 2;
    QTest::newRow("BMP") << "soft.bmp" << int(QImage::Format_ARGB32) << 0;
    // Premultiplied storage rounds once more, hence the tolerance of 1: blue 117 at alpha 29 is
    // kept as 13, which converts back to 114.
    QTest::newRow("BMP from premultiplied pixels") << "premultiplied.bmp" << int(QImage::Format_ARGB32_Premultiplied)
                                                   << 1;
    QTest::newRow("JPEG from 16-bit pixels") << "deep.jpg" << int(QImage::Format_RGBA64) << 2;
}

void TestSaveImageThread::transparencyWhereTheFormatHasNone()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(int, tolerance);
    // Laid over white: c * a / 255 + 255 * (255 - a) / 255, rounded.
    //   alpha 29:  (255, 141, 117) -> (255, 242, 239)
    //   alpha 200: (10, 20, 30)    -> (63, 71, 79)   (78.5 may round either way)
    //   alpha 0:   anything        -> white
    const QRgb expected[4] = {qRgb(255, 242, 239), qRgb(63, 71, 79), qRgb(255, 255, 255), qRgb(50, 100, 150)};
    const QImage image = softAlphaImage(QImage::Format(format));
    const QList<Saved> received = save(image, path(name));
    QCOMPARE(received.size(), 1);
    QVERIFY(received[0].succeed);
    const QImage back = pixelsOf(QImage(path(name)));
    QCOMPARE(back.size(), image.size());
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Takes the centre of each quarter, for instance (48, 16) for quarter 1. The quarters meet
        // at 32, a multiple of JPEG's block sizes 8 and 16, so neighbouring colours do not share a
        // block.
        const QRgb got = back.pixel(16 + 32 * (quarter % 2), 16 + 32 * (quarter / 2));
        // Blue of the second quarter is 30 * 200 / 255 + 55 = 78.53, so 78 is accepted as well as
        // 79, even where the tolerance is 0.
        const int blueSlack = quarter == 1 ? 1 : 0;
        const bool near = std::abs(qRed(got) - qRed(expected[quarter])) <= tolerance
                          && std::abs(qGreen(got) - qGreen(expected[quarter])) <= tolerance
                          && std::abs(qBlue(got) - qBlue(expected[quarter])) <= tolerance + blueSlack;
        QVERIFY2(near, qPrintable(QStringLiteral("quarter %1: %2, expected %3")
                                      .arg(quarter)
                                      .arg(got, 8, 16)
                                      .arg(expected[quarter], 8, 16)));
    }
    // The caller's picture keeps its transparency.
    QCOMPARE(image.pixelColor(16, 16).alpha(), 29);
}

void TestSaveImageThread::opaquePicturesAreWrittenWithoutAlpha_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("PNG, opaque ARGB32") << "opaque.png" << int(QImage::Format_ARGB32) << false;
    QTest::newRow("PNG, opaque premultiplied") << "opaque-pm.png" << int(QImage::Format_ARGB32_Premultiplied) << false;
    QTest::newRow("TIFF, opaque ARGB32") << "opaque.tif" << int(QImage::Format_ARGB32) << false;
    QTest::newRow("PNG, one translucent pixel keeps alpha") << "one.png" << int(QImage::Format_ARGB32) << true;
}

void TestSaveImageThread::opaquePicturesAreWrittenWithoutAlpha()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(bool, translucent);
    QImage image = testImage().convertToFormat(QImage::Format_ARGB32);
    // One pixel at alpha 254, in the last corner (23, 15): a search for transparency that stops
    // early or looks only for strong transparency would miss it.
    if (translucent)
        image.setPixel(image.width() - 1, image.height() - 1, qRgba(10, 20, 30, 254));
    image = image.convertToFormat(QImage::Format(format));
    const QList<Saved> received = save(image, path(name));
    QCOMPARE(received.size(), 1);
    QVERIFY(received[0].succeed);
    const QImage back(path(name));
    // hasAlphaChannel() goes by the format, not by the values. False therefore means that the file
    // was stored without alpha, not merely that its pixels are opaque.
    QCOMPARE(back.hasAlphaChannel(), translucent);
    // Pixel (3, 2) is (30, 30, 128) and opaque in each row; ARGB32 on both sides makes the
    // comparison include alpha.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32).pixel(3, 2), image.convertToFormat(QImage::Format_ARGB32).pixel(3, 2));
    // pixelsOf() discards alpha, so the full comparison is made only where there is none to lose.
    if (!translucent)
        QCOMPARE(pixelsOf(back), pixelsOf(image));
}

QTEST_MAIN(TestSaveImageThread)
#include "tst_saveimagethread.moc"
